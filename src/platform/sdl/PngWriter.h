// Writes a picture as a PNG file quickly: 8-bit RGB rows, no row filter, compressed with
// zlib's fastest level in four horizontal bands at once (each band a deflate stream of its
// own, flushed to a byte boundary, joined into one zlib stream with the combined checksum).
// The bands are fixed, so the same picture always gives the same bytes, whatever the machine.
// A screenshot of the whole window takes a few milliseconds instead of the hundred that the
// default compression took. A build without zlib (the web) writes through SDL_image.
#pragma once

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace eng {

// Writes `surface` (any format SDL can convert) to `file`; false with `error` set on failure.
bool WritePng(const SDL_Surface* surface, const std::filesystem::path& file, std::string* error);

}  // namespace eng
