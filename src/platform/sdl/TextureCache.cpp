#include "platform/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/Log.h"

namespace eng {

TextureCache::TextureCache(SDL_Renderer* renderer, Resolver resolver)
    : renderer_(renderer), resolver_(std::move(resolver)) {}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
    for (auto& [key, entry] : entries_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
    entries_.clear();
}

int TextureCache::QuantizeSize(int pixels) {
    if (pixels <= 16) return std::max(pixels, 1);
    int octave = 16;
    while (octave * 2 < pixels) octave *= 2;
    const int step = octave / 8;
    return ((pixels + step - 1) / step) * step;
}

SDL_Texture* TextureCache::Get(const std::string& path, int width, int height) {
    if (path.empty()) return nullptr;
    auto file = files_.find(path);
    if (file == files_.end()) file = files_.emplace(path, resolver_ ? resolver_(path) : std::nullopt).first;
    if (!file->second) {
        if (failed_.emplace(path, true).second) log::Warning("renderer: no art for '" + path + "'");
        return nullptr;
    }
    const bool svg = file->second->extension() == ".svg";
    Key key{path, svg ? QuantizeSize(width) : 0, svg ? QuantizeSize(height) : 0};
    auto it = entries_.find(key);
    if (it == entries_.end() && svg) {
        // A raster of this art up to twice as large is scaled down instead of rasterising
        // again (shrinking sprites and particles would otherwise rasterise every frame).
        const int w = std::get<1>(key);
        const int h = std::get<2>(key);
        for (auto c = entries_.lower_bound(Key{path, w, 0}); c != entries_.end() && std::get<0>(c->first) == path; ++c) {
            const int cw = std::get<1>(c->first);
            const int ch = std::get<2>(c->first);
            if (cw > 2 * w) break;
            if (ch >= h && ch <= 2 * h) {
                it = c;
                break;
            }
        }
    }
    if (it == entries_.end()) {
        SDL_Texture* texture = Load(*file->second, svg, std::get<1>(key), std::get<2>(key));
        if (!texture) {
            files_[path] = std::nullopt;  // do not try this file again
            return nullptr;
        }
        it = entries_.emplace(std::move(key), Entry{texture, frame_}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture;
}

SDL_Texture* TextureCache::Load(const std::filesystem::path& file, bool svg, int width, int height) {
    SDL_Surface* surface = nullptr;
    if (svg) {
        SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
        if (rw) {
            surface = IMG_LoadSizedSVG_RW(rw, std::max(width, 1), std::max(height, 1));
            SDL_RWclose(rw);
        }
    } else {
        surface = IMG_Load(file.string().c_str());
    }
    if (!surface) {
        log::Warning("renderer: cannot read " + file.string() + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        log::Warning("renderer: cannot make a texture of " + file.string() + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    ++rasterCount_;
    return texture;
}

void TextureCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
