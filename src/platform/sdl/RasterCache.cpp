/*
 * Keeps finished rasters as files in one folder, each named by the hash of its source and the size
 * asked for, and holding a header followed by tightly packed pixels. Load checks the header, the
 * length and the pixel hash before it hands out a surface, and deletes an entry that fails, so
 * that a later Store can make it anew. Store writes under a temporary name, renames the result
 * into place and then trims the folder to its budget. Loading renews a file's modification time,
 * which is the order in which trimming removes entries.
 */
#include "platform/sdl/RasterCache.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr std::array<char, 8> kMagic = {'T', 'F', 'R', 'A', 'S', 'T', 'E', 'R'};
constexpr uint32_t kFormatVersion = 1;

// The entry's header, written as it is in memory (the cache is local to this machine).
struct Header {
    std::array<char, 8> magic = kMagic;
    uint32_t version = kFormatVersion;
    uint32_t pixelFormat = 0;  // SDL_PixelFormatEnum of the pixels
    int32_t width = 0;         // the raster as made (the rasteriser keeps the art's proportions)
    int32_t height = 0;
    int32_t askedWidth = 0;    // the size it was asked for, which names the entry
    int32_t askedHeight = 0;
    uint64_t source = 0;       // hash of the art's source text
    uint64_t pixels = 0;       // hash of the pixels, rows packed
};
// 8 bytes of magic, six 4-byte fields and two 8-byte hashes make 48, so there is no padding to be
// written out. A change of layout needs a new kFormatVersion, or old entries would be misread.
static_assert(sizeof(Header) == 48);

constexpr uint64_t P1 = 0x9E3779B185EBCA87ULL;
constexpr uint64_t P2 = 0xC2B2AE3D27D4EB4FULL;
constexpr uint64_t P3 = 0x165667B19E3779F9ULL;
constexpr uint64_t P4 = 0x85EBCA77C2B2AE63ULL;
constexpr uint64_t P5 = 0x27D4EB2F165667C5ULL;

constexpr uint64_t Rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }
constexpr uint64_t Round(uint64_t acc, uint64_t lane) { return Rotl(acc + lane * P2, 31) * P1; }
constexpr uint64_t Merge(uint64_t h, uint64_t acc) { return (h ^ Round(0, acc)) * P1 + P4; }

// Copying avoids an unaligned read, since the bytes may start at any address.
uint64_t Read64(const std::byte* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Every row size here is taken as width times four, so only packed formats of four bytes a pixel
// may pass.
bool PlausibleFormat(uint32_t format) {
    return SDL_BITSPERPIXEL(format) == 32 && SDL_BYTESPERPIXEL(format) == 4 && !SDL_ISPIXELFORMAT_INDEXED(format) &&
           !SDL_ISPIXELFORMAT_FOURCC(format);
}

// Hash of the pixels of `surface` with its rows packed, as an entry stores them.
uint64_t PixelHash(const SDL_Surface* surface) {
    const size_t row = static_cast<size_t>(surface->w) * 4;
    const auto* base = static_cast<const std::byte*>(surface->pixels);
    // Padding at the end of rows is not stored, so it must not reach the hash either; rows without
    // padding are hashed in place.
    if (static_cast<size_t>(surface->pitch) == row) return RasterCache::Hash({base, row * static_cast<size_t>(surface->h)});
    std::vector<std::byte> packed(row * static_cast<size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y) std::memcpy(packed.data() + row * static_cast<size_t>(y), base + static_cast<ptrdiff_t>(y) * surface->pitch, row);
    return RasterCache::Hash(packed);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

RasterCache::RasterCache(fs::path dir, uint64_t budgetBytes) : dir_(std::move(dir)), budget_(budgetBytes) {}

fs::path RasterCache::DefaultDir() {
    // A relative XDG_CACHE_HOME is passed over in favour of HOME. With neither usable the path is
    // empty, which turns Load and Store off.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "tenfold" / "art";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / "tenfold" / "art";
    return {};
}

// Takes 32 bytes at a time in four lanes, then eights, then single bytes: 45 bytes make one round
// of lanes, one eight and five singles. Stored entries carry this hash, so changing any step makes
// Load reject them.
uint64_t RasterCache::Hash(std::span<const std::byte> bytes) {
    const std::byte* p = bytes.data();
    const std::byte* end = p + bytes.size();
    uint64_t h;
    if (bytes.size() >= 32) {
        uint64_t v1 = P1 + P2, v2 = P2, v3 = 0, v4 = 0 - P1;
        for (; p + 32 <= end; p += 32) {
            v1 = Round(v1, Read64(p));
            v2 = Round(v2, Read64(p + 8));
            v3 = Round(v3, Read64(p + 16));
            v4 = Round(v4, Read64(p + 24));
        }
        h = Rotl(v1, 1) + Rotl(v2, 7) + Rotl(v3, 12) + Rotl(v4, 18);
        h = Merge(Merge(Merge(Merge(h, v1), v2), v3), v4);
    } else {
        h = P5;
    }
    h += bytes.size();
    for (; p + 8 <= end; p += 8) h = Rotl(h ^ Round(0, Read64(p)), 27) * P1 + P4;
    for (; p < end; ++p) h = Rotl(h ^ (static_cast<uint64_t>(*p) * P5), 11) * P1;
    h ^= h >> 33;
    h *= P2;
    h ^= h >> 29;
    h *= P3;
    h ^= h >> 32;
    return h;
}

fs::path RasterCache::EntryPath(uint64_t source, int width, int height) const {
    char name[64];
    // Source 0x2a at 300 by 200 gives 000000000000002a-300x200 and the extension.
    std::snprintf(name, sizeof name, "%016llx-%dx%d%s", static_cast<unsigned long long>(source), width, height, kExtension);
    return dir_ / name;
}

void RasterCache::Reject(const fs::path& file, const char* why) {
    ++rejected_;
    log::Warning("renderer: ignoring the cached raster " + file.filename().string() + ": " + why);
    std::error_code ec;
    fs::remove(file, ec);
}

// Returns a new surface that the cache keeps no hold of, or null when the raster has to be made
// again.
SDL_Surface* RasterCache::Load(uint64_t source, int width, int height) {
    if (dir_.empty()) return nullptr;
    const fs::path file = EntryPath(source, width, height);
    File in(std::fopen(file.c_str(), "rb"));
    if (!in) {
        ++misses_;
        return nullptr;
    }
    Header header;
    if (std::fread(&header, sizeof header, 1, in.get()) != 1) {
        Reject(file, "its header is cut short");
        return nullptr;
    }
    // Checked first, because the other fields mean something only in this layout.
    if (header.magic != kMagic || header.version != kFormatVersion) {
        Reject(file, "it is not an entry of this version");
        return nullptr;
    }
    // The sides are bounded before the surface is created, so a damaged header cannot ask for a
    // huge allocation.
    if (header.source != source || header.askedWidth != width || header.askedHeight != height ||
        header.width < 1 || header.height < 1 || header.width > kMaxSide || header.height > kMaxSide ||
        !PlausibleFormat(header.pixelFormat)) {
        Reject(file, "its header does not match its name");
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, header.width, header.height, 32, header.pixelFormat);
    // This says nothing against the entry, so the file stays and is not counted as rejected.
    if (!surface) return nullptr;
    const size_t row = static_cast<size_t>(header.width) * 4;
    auto* pixels = static_cast<std::byte*>(surface->pixels);
    bool read = true;
    if (static_cast<size_t>(surface->pitch) == row) {
        read = std::fread(pixels, row, static_cast<size_t>(header.height), in.get()) == static_cast<size_t>(header.height);
    } else {
        for (int y = 0; y < header.height && read; ++y) read = std::fread(pixels + static_cast<ptrdiff_t>(y) * surface->pitch, row, 1, in.get()) == 1;
    }
    const bool atEnd = read && std::fgetc(in.get()) == EOF;
    if (!read || !atEnd || PixelHash(surface) != header.pixels) {
        SDL_FreeSurface(surface);
        Reject(file, !read ? "its pixels are cut short" : !atEnd ? "it is longer than its pixels" : "its pixels are damaged");
        return nullptr;
    }
    in.reset();
    // Used now: the last to go when the folder is trimmed.
    std::error_code ec;
    fs::last_write_time(file, fs::file_time_type::clock::now(), ec);
    ++hits_;
    return surface;
}

// Failing to store costs only the reuse of the raster, so it is logged once per cache object and
// not returned to the caller.
void RasterCache::Store(uint64_t source, int width, int height, const SDL_Surface* surface) {
    if (dir_.empty() || !surface || !surface->format || !PlausibleFormat(surface->format->format)) return;
    const auto fail = [this](const std::string& why) {
        if (!warnedWrite_) log::Warning("renderer: cannot keep rasters in " + dir_.string() + ": " + why);
        warnedWrite_ = true;
    };
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) return fail(ec.message());

    Header header;
    header.pixelFormat = surface->format->format;
    header.width = surface->w;
    header.height = surface->h;
    header.askedWidth = width;
    header.askedHeight = height;
    header.source = source;
    header.pixels = PixelHash(surface);

    const fs::path file = EntryPath(source, width, height);
    fs::path temporary = file;
    // The process id keeps two running programs from writing the same temporary file. It also
    // changes the extension, so Trim does not count unfinished files.
    temporary += ".part" + std::to_string(::getpid());
    {
        File out(std::fopen(temporary.c_str(), "wb"));
        if (!out) return fail(std::strerror(errno));
        const size_t row = static_cast<size_t>(surface->w) * 4;
        const auto* pixels = static_cast<const std::byte*>(surface->pixels);
        bool ok = std::fwrite(&header, sizeof header, 1, out.get()) == 1;
        for (int y = 0; y < surface->h && ok; ++y) ok = std::fwrite(pixels + static_cast<ptrdiff_t>(y) * surface->pitch, row, 1, out.get()) == 1;
        // Flushing brings out write errors while the file still has its temporary name.
        ok = std::fflush(out.get()) == 0 && ok;
        if (!ok) {
            out.reset();
            fs::remove(temporary, ec);
            return fail(std::strerror(errno));
        }
    }
    // The file is closed by now, and a rename within one folder replaces the old entry in one
    // step, so a reader finds either the old entry or the complete new one.
    fs::rename(temporary, file, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return fail(ec.message());
    }
    Trim();
}

void RasterCache::Trim() {
    struct Entry {
        fs::path path;
        fs::file_time_type used;
        uint64_t bytes = 0;
    };
    std::vector<Entry> entries;
    uint64_t total = 0;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_, ec)) {
        if (e.path().extension() != kExtension) continue;
        std::error_code entryError;
        Entry entry{e.path(), e.last_write_time(entryError), e.file_size(entryError)};
        // Another process may have removed the file since it was listed; it is then left out of
        // the total.
        if (entryError) continue;
        total += entry.bytes;
        entries.push_back(std::move(entry));
    }
    if (total <= budget_) return;
    // Oldest use first: with a budget of 100 and entries of 60, 50 and 30, the total of 140 drops
    // to 80 after the first removal and the other two stay.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& entry : entries) {
        if (total <= budget_) break;
        if (fs::remove(entry.path, ec)) total -= entry.bytes;
    }
}

}  // namespace eng
