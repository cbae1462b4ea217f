#include "platform/sdl/PictureTurn.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// 255 / a in 16.16 fixed point: premultiplied channels back to straight ones.
constexpr std::array<uint32_t, 256> MakeUnpremultiply() {
    std::array<uint32_t, 256> table{};
    for (uint32_t a = 1; a < 256; ++a) table[a] = (255u * 65536u + a / 2) / a;
    return table;
}
constexpr std::array<uint32_t, 256> kUnpremultiply = MakeUnpremultiply();

// The four channels of `p` and `q` mixed, `f` / 256 of the way to `q` (f in 0..255).
inline uint32_t Mix(uint32_t p, uint32_t q, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((p & 0x00FF00FFu) * g + (q & 0x00FF00FFu) * f + 0x00800080u) >> 8) & 0x00FF00FFu;
    const uint32_t ag = ((((p >> 8) & 0x00FF00FFu) * g + ((q >> 8) & 0x00FF00FFu) * f + 0x00800080u)) & 0xFF00FF00u;
    return rb | ag;
}

// The picture at (x + fx / 256, y + fy / 256), from the four pixels around it (`p` points
// at the top-left one).
inline uint32_t Sample(const uint32_t* p, int pitch, uint32_t fx, uint32_t fy) {
#if defined(__SSE2__)
    // The four channels of two pixels side by side in one register, as 16-bit lanes: first
    // down between the rows, then across.
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + pitch)), zero);
    const __m128i down = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - fy))),
                                    _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(fy)))),
                      half),
        8);
    const __m128i across = _mm_mullo_epi16(
        down, _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - fx)), _mm_set1_epi16(static_cast<short>(fx))));
    const __m128i mixed = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(across, _mm_srli_si128(across, 8)), half), 8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, mixed)));
#else
    return Mix(Mix(p[0], p[1], fx), Mix(p[pitch], p[pitch + 1], fx), fy);
#endif
}

inline uint32_t Straight(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 255 || a == 0) return a == 0 ? 0 : p;
    const uint32_t k = kUnpremultiply[a];
    const auto channel = [k](uint32_t v) {
        const uint32_t s = (v * k + 32768u) >> 16;
        return s > 255u ? 255u : s;
    };
    return (a << 24) | (channel((p >> 16) & 0xFFu) << 16) | (channel((p >> 8) & 0xFFu) << 8) | channel(p & 0xFFu);
}

}  // namespace

PixelBox TurnedBox(int width, int height, float degrees, Vec2 center) {
    const double r = degrees * kDegToRad;
    const double c = std::fabs(std::cos(r));
    const double s = std::fabs(std::sin(r));
    const double ex = (c * width + s * height) * 0.5;
    const double ey = (s * width + c * height) * 0.5;
    const int x0 = static_cast<int>(std::floor(center.x - ex));
    const int y0 = static_cast<int>(std::floor(center.y - ey));
    const int x1 = static_cast<int>(std::ceil(center.x + ex));
    const int y1 = static_cast<int>(std::ceil(center.y + ey));
    return {x0, y0, x1 - x0, y1 - y0};
}

void TurnPicture(const uint32_t* src, int width, int height, int srcPitch, float degrees, Vec2 center,
                 const PixelBox& box, uint32_t* dst, int dstPitch) {
    const double r = degrees * kDegToRad;
    const double c = std::cos(r);
    const double s = std::sin(r);
    // A box pixel's centre, taken back into the picture (counter-clockwise as seen with y
    // down undoes as (x c - y s, x s + y c)), in picture pixels whose centres lie on .5.
    const auto fixed = [](double v) { return static_cast<int32_t>(std::lround(v * 65536.0)); };
    const int32_t stepX = fixed(c);
    const int32_t stepY = fixed(s);
    const auto lastX = static_cast<uint32_t>(width - 1);
    const auto lastY = static_cast<uint32_t>(height - 1);
    for (int row = 0; row < box.height; ++row) {
        const double dx = box.x + 0.5 - center.x;
        const double dy = box.y + row + 0.5 - center.y;
        const int32_t u0 = fixed(dx * c - dy * s + width * 0.5 - 0.5);
        const int32_t v0 = fixed(dx * s + dy * c + height * 0.5 - 0.5);
        const auto inside = [&](int col) {
            return static_cast<uint32_t>((u0 + col * stepX) >> 16) < lastX &&
                   static_cast<uint32_t>((v0 + col * stepY) >> 16) < lastY;
        };
        // What falls on the picture is one stretch of the row (a turned rectangle is convex).
        int first = 0;
        int end = box.width;
        while (first < end && !inside(first)) ++first;
        while (end > first && !inside(end - 1)) --end;
        uint32_t* out = dst + static_cast<ptrdiff_t>(row) * dstPitch;
        std::fill(out, out + first, 0u);
        std::fill(out + end, out + box.width, 0u);
        int32_t u = u0 + first * stepX;
        int32_t v = v0 + first * stepY;
        for (int col = first; col < end; ++col, u += stepX, v += stepY) {
            const uint32_t* p = src + static_cast<ptrdiff_t>(v >> 16) * srcPitch + (u >> 16);
            const uint32_t fx = (static_cast<uint32_t>(u) >> 8) & 0xFFu;
            const uint32_t fy = (static_cast<uint32_t>(v) >> 8) & 0xFFu;
            out[col] = Straight(Sample(p, srcPitch, fx, fy));
        }
    }
}

}  // namespace eng
