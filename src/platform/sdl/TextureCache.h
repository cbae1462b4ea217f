// Textures of the game's art by resource path. SVG art is rasterised at the size it has on
// screen (rounded up to a few steps per octave, so that a growing or shrinking sprite does
// not rasterise every frame) and cached by path and pixel size; PNG art is loaded once and
// scaled. Entries not drawn for a while are dropped, so a window resize frees the old sizes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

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
    uint64_t rasterCount() const { return rasterCount_; }

    static constexpr uint64_t kKeepFrames = 90;

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, int>;  // path, width, height (0, 0 for bitmaps)

    SDL_Texture* Load(const std::filesystem::path& file, bool svg, int width, int height);

    SDL_Renderer* renderer_;
    Resolver resolver_;
    std::map<Key, Entry> entries_;
    std::map<std::string, std::optional<std::filesystem::path>, std::less<>> files_;
    std::map<std::string, bool, std::less<>> failed_;
    uint64_t frame_ = 0;
    uint64_t rasterCount_ = 0;
};

}  // namespace eng
