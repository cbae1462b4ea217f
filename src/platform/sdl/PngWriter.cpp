/*
 * Turns a surface into RGB rows, splits them into bands, deflates the bands at the same time and
 * joins the results in order into one zlib stream inside a single IDAT chunk. The calling thread
 * does the first band itself and waits for the helpers before it reads any result. The whole file
 * is put together in memory before the target is opened, so a failed conversion or compression
 * leaves an existing file as it was. Without zlib the surface goes to SDL_image instead.
 */
#include "platform/sdl/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>
#if TENFOLD_HAVE_ZLIB
#include <zlib.h>
#endif

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace eng {

#if TENFOLD_HAVE_ZLIB
namespace {

constexpr int kBands = 4;

void PutU32(std::vector<unsigned char>& out, uint32_t v) {
    // PNG and the zlib trailer want the highest byte first: 13 goes out as 00 00 00 0D.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// One chunk: length, type, data, CRC of type and data.
void PutChunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data, size_t size) {
    PutU32(out, static_cast<uint32_t>(size));
    // The CRC covers type and data but not the length, so its start is noted after the length is
    // written.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(size + 4));
    PutU32(out, static_cast<uint32_t>(crc));
}

struct Band {
    const SDL_Surface* rgb = nullptr;  // 8-bit RGB rows
    int firstRow = 0;
    int endRow = 0;
    bool last = false;
    std::vector<unsigned char> deflated;
    // 1 is the Adler-32 of no bytes, so a band without rows leaves the combined checksum
    // unchanged.
    uLong adler = 1;
    z_off_t size = 0;  // bytes fed in: a filter byte and the RGB of each row
    bool ok = false;
};

// Raw deflate of one band's rows (each led by filter type 0, none) at the fastest level,
// ended on a byte boundary (or finished, for the last band) so that the bands can be joined.
// The rows are read from the picture as they are; the output grows as it comes.
void Deflate(Band& band) {
    z_stream z{};
    // Negative window bits ask for raw deflate without header or trailer; WritePng writes those
    // once around all the bands.
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    band.deflated.resize(size_t{64} << 10);
    z.next_out = band.deflated.data();
    z.avail_out = static_cast<uInt>(band.deflated.size());
    const auto feed = [&band, &z](const unsigned char* data, size_t size, int flush) {
        z.next_in = const_cast<Bytef*>(data);
        z.avail_in = static_cast<uInt>(size);
        band.adler = adler32(band.adler, data, static_cast<uInt>(size));
        band.size += static_cast<z_off_t>(size);
        for (;;) {
            if (z.avail_out == 0) {
                const size_t used = band.deflated.size();
                band.deflated.resize(used * 2);
                // Growing may move the buffer, so zlib's output pointer is set again from the new
                // storage.
                z.next_out = band.deflated.data() + used;
                z.avail_out = static_cast<uInt>(band.deflated.size() - used);
            }
            const int result = deflate(&z, flush);
            if (result == Z_STREAM_END) return true;
            if (result != Z_OK && result != Z_BUF_ERROR) return false;
            // A full output buffer may mean that zlib still holds data, so the loop goes round
            // again with the same flush until some room is left over.
            if (z.avail_in == 0 && z.avail_out != 0) return true;
        }
    };
    const unsigned char none = 0;
    const size_t rowBytes = 3 * static_cast<size_t>(band.rgb->w);
    const auto* pixels = static_cast<const unsigned char*>(band.rgb->pixels);
    bool ok = true;
    for (int y = band.firstRow; y < band.endRow && ok; ++y) {
        const bool lastRow = y + 1 == band.endRow;
        // Only the last band may finish its stream: a final block in an earlier one would make a
        // reader stop there. The others end with a sync flush, which fills up to a whole byte so
        // that the next band can follow directly.
        ok = feed(&none, 1, Z_NO_FLUSH) &&
             feed(pixels + static_cast<size_t>(y) * static_cast<size_t>(band.rgb->pitch), rowBytes,
                  lastRow ? (band.last ? Z_FINISH : Z_SYNC_FLUSH) : Z_NO_FLUSH);
    }
    band.ok = ok;
    band.deflated.resize(z.total_out);
    deflateEnd(&z);
}

}  // namespace

bool WritePng(const SDL_Surface* source, const std::filesystem::path& file, std::string* error) {
    const auto fail = [error](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    if (!source || source->w < 1 || source->h < 1) return fail("nothing to write");
    // RGB rows as they are, or a converted copy.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> converted(nullptr, &SDL_FreeSurface);
    const SDL_Surface* rgb = source;
    if (!source->format || source->format->format != SDL_PIXELFORMAT_RGB24) {
        converted.reset(SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(source), SDL_PIXELFORMAT_RGB24, 0));
        if (!converted) return fail(SDL_GetError());
        rgb = converted.get();
    }
    const size_t w = static_cast<size_t>(rgb->w);
    const size_t h = static_cast<size_t>(rgb->h);

    std::array<Band, kBands> bands;
    for (int b = 0; b < kBands; ++b) {
        bands[b].rgb = rgb;
        // Ten rows split into 0-2, 2-5, 5-7 and 7-10, ends excluded. With fewer than four rows
        // some bands are empty and add nothing, but the last one has at least one row, so the
        // stream does get its final block.
        bands[b].firstRow = static_cast<int>(h * static_cast<size_t>(b) / kBands);
        bands[b].endRow = static_cast<int>(h * static_cast<size_t>(b + 1) / kBands);
        bands[b].last = b == kBands - 1;
    }
    std::vector<std::thread> helpers;
    for (int b = 1; b < kBands; ++b) {
        try {
            // Each helper writes only to its own band and reads the shared pixels, so no lock is
            // needed; the array must stay in place until the joins below.
            helpers.emplace_back(Deflate, std::ref(bands[b]));
        } catch (const std::system_error&) {
            Deflate(bands[b]);  // no thread to be had: this one does it
        }
    }
    Deflate(bands[0]);
    for (std::thread& t : helpers) t.join();

    std::vector<unsigned char> idat = {0x78, 0x01};  // zlib header: deflate, 32 K window, fastest
    uLong adler = 1;
    for (const Band& band : bands) {
        if (!band.ok) return fail("cannot compress the picture");
        idat.insert(idat.end(), band.deflated.begin(), band.deflated.end());
        // Combining needs the uncompressed length of the band being added, filter bytes included,
        // and the bands must come in picture order.
        adler = adler32_combine(adler, band.adler, band.size);
    }
    PutU32(idat, static_cast<uint32_t>(adler));

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> ihdr;
    PutU32(ihdr, static_cast<uint32_t>(w));
    PutU32(ihdr, static_cast<uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
    PutChunk(png, "IHDR", ihdr.data(), ihdr.size());
    PutChunk(png, "IDAT", idat.data(), idat.size());
    PutChunk(png, "IEND", nullptr, 0);

    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return fail("cannot write " + file.string() + ": " + std::strerror(errno));
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
    // Buffered bytes may not reach the disk until the close, so its result counts as much as that
    // of the write.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) return fail("cannot write " + file.string() + ": " + std::strerror(errno));
    return true;
}

#else

// Without zlib (the web build): SDL_image's own writer.
bool WritePng(const SDL_Surface* surface, const std::filesystem::path& file, std::string* error) {
    if (!surface || surface->w < 1 || surface->h < 1) {
        if (error) *error = "nothing to write";
        return false;
    }
    if (IMG_SavePNG(const_cast<SDL_Surface*>(surface), file.string().c_str()) == 0) return true;
    if (error) *error = "cannot write " + file.string() + ": " + IMG_GetError();
    return false;
}

#endif

}  // namespace eng
