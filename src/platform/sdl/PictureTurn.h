// Turning a finished picture by a small angle on the CPU, for the software renderer. SDL's
// software renderer turns a texture by first scaling it into a new surface and then turning
// that with smoothing into another, every time it is drawn (about 10 ms for the lobby's
// title at 1080 pixels wide). Here the picture is kept premultiplied, sampled bilinearly in
// fixed point straight into the caller's buffer, and written with straight alpha, ready for
// an ordinary blended copy: about a tenth of that.
#pragma once

#include <cstdint>

#include "engine/Math.h"

namespace eng {

struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The whole-pixel box that a `width` x `height` picture covers when its centre lies on
// `center` and it is turned `degrees` (counter-clockwise as seen; y grows downwards).
PixelBox TurnedBox(int width, int height, float degrees, Vec2 center);

// Draws `src` (premultiplied ARGB8888, `width` x `height`, `srcPitch` pixels a row) turned
// `degrees` about its centre, the centre on `center`, into `dst` (straight ARGB8888, the
// box `box` of the same coordinates, `dstPitch` pixels a row). Every pixel of the box is
// written; what falls outside the picture is transparent. The picture's outermost pixels
// are taken as the edge of what is drawn: give it a transparent border of one pixel or more
// so that its edges come out smooth.
void TurnPicture(const uint32_t* src, int width, int height, int srcPitch, float degrees, Vec2 center,
                 const PixelBox& box, uint32_t* dst, int dstPitch);

}  // namespace eng
