/*
 * Turns art paths into textures. Get resolves a path once and remembers the outcome, then looks
 * for a texture: bitmaps have one entry at their own size, while SVG files have one per rounded
 * size and may be served by a somewhat larger raster. On a miss, Load decodes the file, for SVG
 * through the optional raster cache, and uploads it. EndFrame passes frame ends on to the texture
 * cache.
 */
#include "platform/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/Log.h"
#include "platform/sdl/RasterCache.h"

namespace eng {

TextureCache::TextureCache(SDL_Renderer* renderer, Resolver resolver)
    : renderer_(renderer), resolver_(std::move(resolver)) {}

TextureCache::~TextureCache() { Clear(); }

// Resolved paths, source hashes and failures in files_ are kept, so art that failed before stays
// failed.
void TextureCache::Clear() { entries_.Clear(); }

// Rounds up to one of eight steps per doubling, so a slowly growing sprite reuses rasters. For 100
// the octave is 64 and the step 8, giving 104; sizes up to 16 stay exact.
int TextureCache::QuantizeSize(int pixels) {
    if (pixels <= 16) return std::max(pixels, 1);
    int octave = 16;
    while (octave * 2 < pixels) octave *= 2;
    const int step = octave / 8;
    return ((pixels + step - 1) / step) * step;
}

// Scales both sides up, keeping the proportions, until the longer one reaches `smallest`: 20 x 10
// with 64 becomes 64 x 32. Larger sizes are left alone.
void TextureCache::RasterSizeFor(int smallest, int& width, int& height) {
    const int longer = std::max(width, height);
    if (smallest <= 0 || longer >= smallest || longer <= 0) return;
    width = std::max(1, (width * smallest + longer - 1) / longer);
    height = std::max(1, (height * smallest + longer - 1) / longer);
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
    if (art.svg) RasterSizeFor(smallestRaster_, width, height);
    // Bitmaps ignore the requested size, so 0 x 0 gives them a single entry.
    const KeyView key{path, art.svg ? QuantizeSize(width) : 0, art.svg ? QuantizeSize(height) : 0};
    if (auto* entry = entries_.Find(key)) return entry->texture;
    if (art.svg) {
        // A raster of this art up to twice as large is scaled down instead of rasterising
        // again (shrinking sprites and particles would otherwise rasterise every frame).
        for (auto c = entries_.LowerBound(KeyView{path, key.width, 0}); c != entries_.end() && c->first.path == path;
             ++c) {
            // Entries of one path must be sorted by width for this early stop to hold. For a width
            // of 104, rasters from 104 to 208 wide are considered.
            if (c->first.width > 2 * key.width) break;
            if (c->first.height >= key.height && c->first.height <= 2 * key.height) {
                entries_.Touch(c);
                return c->second.texture;
            }
        }
    }
    SDL_Texture* texture = Load(art, key.width, key.height);
    if (!texture) {
        // Without a path, later calls for this art return null at once, at any size.
        art.path = std::nullopt;  // do not try this file again
        art.warned = true;        // Load said why
        return nullptr;
    }
    return entries_.Insert(Key{path, key.width, key.height}, texture).texture;
}

// Returns a surface that the caller frees, or null. With a raster cache, rasters are looked up by
// the hash of the source text and the size, so changed art does not match old rasters.
SDL_Surface* TextureCache::RasteriseSvg(File& art, int width, int height) {
    const std::filesystem::path& file = *art.path;
    if (!rasterCache_) {
        SDL_Surface* surface = nullptr;
        if (SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb")) {
            surface = IMG_LoadSizedSVG_RW(rw, width, height);
            SDL_RWclose(rw);
        }
        return surface;
    }
    // The source text is read for its hash once; after that only a miss reads it again.
    std::vector<std::byte> text;
    const auto readText = [&file, &text] {
        size_t size = 0;
        void* data = SDL_LoadFile(file.string().c_str(), &size);
        if (!data) return false;
        text.assign(static_cast<const std::byte*>(data), static_cast<const std::byte*>(data) + size);
        SDL_free(data);
        return true;
    };
    if (!art.sourceHash) {
        if (!readText()) return nullptr;
        art.sourceHash = RasterCache::Hash(text);
    }
    if (SDL_Surface* cached = rasterCache_->Load(*art.sourceHash, width, height)) return cached;
    if (text.empty() && !readText()) return nullptr;
    // The hash may come from an earlier call, so it is checked against the text just read;
    // otherwise the new raster would be stored under the old hash.
    if (RasterCache::Hash(text) != *art.sourceHash) {
        art.sourceHash = RasterCache::Hash(text);  // the file changed while we ran
        if (SDL_Surface* cached = rasterCache_->Load(*art.sourceHash, width, height)) return cached;
    }
    SDL_Surface* surface = nullptr;
    // The stream reads straight from `text`, which must stay unchanged until it is closed.
    if (SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()))) {
        surface = IMG_LoadSizedSVG_RW(rw, width, height);
        SDL_RWclose(rw);
    }
    if (surface) rasterCache_->Store(*art.sourceHash, width, height, surface);
    return surface;
}

SDL_Texture* TextureCache::Load(File& art, int width, int height) {
    const std::filesystem::path& file = *art.path;
    SDL_Surface* surface = art.svg ? RasteriseSvg(art, std::max(width, 1), std::max(height, 1)) : IMG_Load(file.string().c_str());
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
