#include "platform/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/Log.h"

namespace eng {

TextureCache::TextureCache(SDL_Renderer* renderer, Resolver resolver)
    : renderer_(renderer), resolver_(std::move(resolver)) {}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() { entries_.Clear(); }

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
    if (file == files_.end()) {
        File f;
        f.path = resolver_ ? resolver_(path) : std::nullopt;
        f.svg = f.path && f.path->extension() == ".svg";
        file = files_.emplace(path, std::move(f)).first;
    }
    File& art = file->second;
    if (!art.path) {
        if (!art.warned) log::Warning("renderer: no art for '" + path + "'");
        art.warned = true;
        return nullptr;
    }
    const KeyView key{path, art.svg ? QuantizeSize(width) : 0, art.svg ? QuantizeSize(height) : 0};
    if (auto* entry = entries_.Find(key)) return entry->texture;
    if (art.svg) {
        // A raster of this art up to twice as large is scaled down instead of rasterising
        // again (shrinking sprites and particles would otherwise rasterise every frame).
        for (auto c = entries_.LowerBound(KeyView{path, key.width, 0}); c != entries_.end() && c->first.path == path;
             ++c) {
            if (c->first.width > 2 * key.width) break;
            if (c->first.height >= key.height && c->first.height <= 2 * key.height) {
                entries_.Touch(c);
                return c->second.texture;
            }
        }
    }
    SDL_Texture* texture = Load(*art.path, art.svg, key.width, key.height);
    if (!texture) {
        art.path = std::nullopt;  // do not try this file again
        art.warned = true;        // Load said why
        return nullptr;
    }
    return entries_.Insert(Key{path, key.width, key.height}, texture).texture;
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

void TextureCache::EndFrame() { entries_.EndFrame(); }

}  // namespace eng
