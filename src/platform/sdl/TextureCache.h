// Textures of the game's art by resource path. SVG art is rasterised at the size it has on
// screen (rounded up to a few steps per octave, so that a growing or shrinking sprite does
// not rasterise every frame) and cached by path and pixel size; PNG art is loaded once and
// scaled. The textures are kept least recently used first out under a byte budget, and
// entries not drawn for a while are dropped, so a window resize frees the old sizes.
// Finding a texture that is already there allocates nothing. With a raster cache, SVG rasters
// are also kept on disk between runs (RasterCache) and copied from there when they match.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdl/TextureLru.h"

namespace eng {

class RasterCache;

class TextureCache {
public:
    // Finds the file of a sprite path ("Img/Block/Blk_1" -> ".../Blk_1.svg"), or nothing.
    using Resolver = std::function<std::optional<std::filesystem::path>(const std::string&)>;

    TextureCache(SDL_Renderer* renderer, Resolver resolver);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture for `path` drawn at `width` x `height` pixels; null when the art is missing
    // or cannot be read (logged once per path).
    SDL_Texture* Get(const std::string& path, int width, int height);

    // The raster size used for a drawn size: exact up to 16 px, else rounded up to the next
    // of eight steps per power of two.
    static int QuantizeSize(int pixels);

    // Marks the end of a frame: entries unused for `kKeepFrames` frames are released.
    void EndFrame();
    void Clear();
    size_t size() const { return entries_.size(); }
    size_t bytes() const { return entries_.bytes(); }
    void SetBudget(size_t bytes) { entries_.SetBudget(bytes); }
    uint64_t rasterCount() const { return rasterCount_; }
    // SVG rasters come from and go to `cache` (not owned; null: rasterise every time).
    void SetRasterCache(RasterCache* cache) { rasterCache_ = cache; }
    // SVG art drawn smaller than `pixels` (its longer side) is rasterised at that size, its
    // shape kept, and scaled down: sprites of many small sizes (particles) then share one
    // texture, and the GPU draws them in one batch. 0 (the default): rasters at drawn size.
    void SetSmallestRaster(int pixels) { smallestRaster_ = std::max(pixels, 0); }
    // The raster size for art drawn at `width` x `height` (before the steps of QuantizeSize).
    static void RasterSizeFor(int smallest, int& width, int& height);

    static constexpr uint64_t kKeepFrames = 90;
    static constexpr size_t kDefaultBudget = size_t{160} << 20;

private:
    // path, raster width, height (0, 0 for bitmaps)
    struct Key {
        std::string path;
        int width = 0;
        int height = 0;
    };
    struct KeyView {
        std::string_view path;
        int width = 0;
        int height = 0;
    };
    struct KeyLess {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            const int c = std::string_view(a.path).compare(std::string_view(b.path));
            if (c != 0) return c < 0;
            if (a.width != b.width) return a.width < b.width;
            return a.height < b.height;
        }
    };
    struct File {
        std::optional<std::filesystem::path> path;
        bool svg = false;
        bool warned = false;
        std::optional<uint64_t> sourceHash;  // of the SVG text, once read (raster cache only)
    };

    SDL_Texture* Load(File& art, int width, int height);
    SDL_Surface* RasteriseSvg(File& art, int width, int height);

    SDL_Renderer* renderer_;
    Resolver resolver_;
    TextureLru<Key, KeyLess> entries_{kDefaultBudget, kKeepFrames};
    std::map<std::string, File, std::less<>> files_;
    uint64_t rasterCount_ = 0;
    RasterCache* rasterCache_ = nullptr;
    int smallestRaster_ = 0;
};

}  // namespace eng
