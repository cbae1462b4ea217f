#include "platform/sdl/FramePrefixCache.h"

#include <algorithm>

namespace eng {

uint64_t FramePrefixCache::Mix(uint64_t hash, uint64_t value) {
    // 64-bit FNV-1a over the value's bytes, then a final avalanche step.
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xFFu;
        hash *= 0x100000001B3ull;
    }
    hash ^= hash >> 29;
    return hash;
}

uint64_t FramePrefixCache::MixBytes(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001B3ull;
    }
    return Mix(hash, size);
}

void FramePrefixCache::Invalidate() {
    covered_ = 0;
    haveLast_ = false;
    last_.clear();
}

FramePrefixCache::Plan FramePrefixCache::Next(uint64_t frameKey, std::span<const uint64_t> signatures) {
    size_t stable = 0;
    if (haveLast_ && frameKey == lastKey_) {
        const size_t n = std::min(last_.size(), signatures.size());
        while (stable < n && last_[stable] == signatures[stable]) ++stable;
    }
    last_.assign(signatures.begin(), signatures.end());
    lastKey_ = frameKey;
    haveLast_ = true;

    Plan plan;
    if (stable == 0) {
        covered_ = 0;
        return plan;
    }
    if (covered_ == 0 || covered_ > stable) {
        // Nothing usable: draw the stable items into a fresh picture.
        plan.restart = true;
        plan.drawFrom = 0;
    } else {
        // The picture still holds; add the items that became stable since.
        plan.drawFrom = covered_;
    }
    covered_ = stable;
    plan.covered = stable;
    return plan;
}

}  // namespace eng
