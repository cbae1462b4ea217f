// Textures kept by key, least recently used first out. Every entry counts its pixel bytes;
// at the end of a frame the oldest entries are released while the total is over the byte
// budget or while they have not been drawn for `keepFrames` frames. Entries drawn in the
// current frame are never released (a frame that needs more than the budget keeps it).
//
// Lookups take any key the comparator can compare (a view of the key), so that finding a
// texture allocates nothing; only inserting a new entry does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <map>
#include <utility>

#include <SDL.h>

namespace eng {

template <typename Key, typename Compare = std::less<>>
class TextureLru {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;  // owned; may be null (a remembered failure)
        int width = 0;
        int height = 0;
        size_t bytes = 0;
        uint64_t lastUsed = 0;
        typename std::list<const Key*>::iterator age;
    };
    using Map = std::map<Key, Entry, Compare>;

    TextureLru(size_t budgetBytes, uint64_t keepFrames) : budget_(budgetBytes), keepFrames_(keepFrames) {}
    ~TextureLru() { Clear(); }
    TextureLru(const TextureLru&) = delete;
    TextureLru& operator=(const TextureLru&) = delete;

    // The entry for `key`, marked as used this frame; null when there is none.
    template <typename K>
    Entry* Find(const K& key) {
        auto it = map_.find(key);
        if (it == map_.end()) return nullptr;
        Touch(it);
        return &it->second;
    }

    // Iteration in key order, for callers that look for a near key (no use mark).
    template <typename K>
    typename Map::iterator LowerBound(const K& key) { return map_.lower_bound(key); }
    typename Map::iterator end() { return map_.end(); }
    void Touch(typename Map::iterator it) {
        it->second.lastUsed = frame_;
        order_.splice(order_.begin(), order_, it->second.age);
    }

    // Takes ownership of `texture` (null is allowed) under `key`, replacing an old entry.
    Entry& Insert(Key key, SDL_Texture* texture) {
        auto old = map_.find(key);
        if (old != map_.end()) Erase(old);
        Entry entry;
        entry.texture = texture;
        if (texture) {
            Uint32 format = 0;
            SDL_QueryTexture(texture, &format, nullptr, &entry.width, &entry.height);
            const int bpp = SDL_BYTESPERPIXEL(format) > 0 ? SDL_BYTESPERPIXEL(format) : 4;
            entry.bytes = static_cast<size_t>(entry.width) * static_cast<size_t>(entry.height) * static_cast<size_t>(bpp);
        }
        entry.lastUsed = frame_;
        auto it = map_.emplace(std::move(key), entry).first;
        order_.push_front(&it->first);
        it->second.age = order_.begin();
        bytes_ += it->second.bytes;
        return it->second;
    }

    // Ends a frame: releases what is too old, then the oldest while over the budget.
    void EndFrame() {
        while (!order_.empty()) {
            auto it = map_.find(*order_.back());
            const uint64_t idle = frame_ - it->second.lastUsed;
            if (idle == 0 || (idle <= keepFrames_ && bytes_ <= budget_)) break;
            Erase(it);
        }
        ++frame_;
    }

    void Clear() {
        for (auto& [key, entry] : map_) {
            if (entry.texture) SDL_DestroyTexture(entry.texture);
        }
        map_.clear();
        order_.clear();
        bytes_ = 0;
    }

    void SetBudget(size_t bytes) { budget_ = bytes; }
    size_t budget() const { return budget_; }
    size_t bytes() const { return bytes_; }
    size_t size() const { return map_.size(); }
    uint64_t frame() const { return frame_; }

private:
    void Erase(typename Map::iterator it) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        bytes_ -= it->second.bytes;
        order_.erase(it->second.age);
        map_.erase(it);
    }

    Map map_;
    std::list<const Key*> order_;  // most recently used first
    size_t budget_;
    uint64_t keepFrames_;
    size_t bytes_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace eng
