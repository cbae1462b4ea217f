// Rasterised SVG art kept on disk between runs, one file per art and raster size, so that a
// start-up copies the pixels of its first frame instead of rasterising them again. An entry is
// named by a hash of the art's source text and the raster size: an edited art never finds the
// old rasters (they age out under the byte budget). Every entry carries a header (format
// version, sizes, the source hash) and a checksum of its pixels; an entry that is short, long,
// from another format version or fails its checksum is ignored and removed. Writes go to a
// temporary file renamed into place, so a run that dies half-way leaves no torn entry. Failing
// to read or write the folder never fails a draw: the art is rasterised as if nothing were
// cached (and the failure logged once).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

struct SDL_Surface;

namespace eng {

class RasterCache {
public:
    static constexpr uint64_t kDefaultBudget = uint64_t{128} << 20;
    static constexpr int kMaxSide = 16384;
    static constexpr const char* kExtension = ".art";

    explicit RasterCache(std::filesystem::path dir, uint64_t budgetBytes = kDefaultBudget);

    // "$XDG_CACHE_HOME/tenfold/art" (an absolute XDG_CACHE_HOME only), else
    // "~/.cache/tenfold/art"; empty when there is no home folder.
    static std::filesystem::path DefaultDir();

    // A 64-bit digest of `bytes` (the art's source text, an entry's pixels).
    static uint64_t Hash(std::span<const std::byte> bytes);

    // The raster stored for the art with source hash `source` at `width` x `height`, as a new
    // surface the caller frees; null when there is none or it is damaged or stale.
    SDL_Surface* Load(uint64_t source, int width, int height);
    // Stores a 32-bit `surface` as that raster, in its own pixel format (so that a loaded
    // raster makes the same texture as a fresh one), then trims the folder to the budget,
    // least recently used first.
    void Store(uint64_t source, int width, int height, const SDL_Surface* surface);

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path EntryPath(uint64_t source, int width, int height) const;
    uint64_t hits() const { return hits_; }
    uint64_t misses() const { return misses_; }
    uint64_t rejected() const { return rejected_; }

private:
    void Trim();
    void Reject(const std::filesystem::path& file, const char* why);

    std::filesystem::path dir_;
    uint64_t budget_;
    uint64_t hits_ = 0;
    uint64_t misses_ = 0;
    uint64_t rejected_ = 0;
    bool warnedWrite_ = false;
};

}  // namespace eng
