/*
 * Fits the upright game into an output of arbitrary shape and converts window, touch and world
 * positions to game pixels. Update must run before the conversions, which use the ratio and game
 * rect it stores. WorldToScreen::For works separately, from the camera alone.
 */
#include "platform/sdl/ViewLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"

namespace eng {

ViewRect ViewLayout::FitGame(int outputWidth, int outputHeight) {
    const int w = std::max(outputWidth, 1);
    const int h = std::max(outputHeight, 1);
    ViewRect rect{0, 0, w, h};
    const float maxWidth = static_cast<float>(h) * kMaxAspect;
    // The half pixel of slack avoids bars for a mere rounding difference. An output of 1920 x 1080
    // gives maxWidth 607.5, so the width becomes 608 and x is (1920 - 608) / 2 = 656.
    if (static_cast<float>(w) > maxWidth + 0.5f) {
        rect.width = std::max(1, static_cast<int>(std::lround(maxWidth)));
        rect.x = (w - rect.width) / 2;
    }
    return rect;
}

ViewRect ViewLayout::DefaultWindow(int usableWidth, int usableHeight) {
    const float maxH = static_cast<float>(std::max(usableHeight, 200)) * 0.9f;
    const float maxW = static_cast<float>(std::max(usableWidth, 100)) * 0.9f;
    float h = maxH;
    float w = h * kWindowAspect;
    if (w > maxW) {
        w = maxW;
        h = w / kWindowAspect;
    }
    return ViewRect{0, 0, static_cast<int>(w), static_cast<int>(h)};
}

void ViewLayout::Update(int outputWidth, int outputHeight, int windowWidth, int windowHeight) {
    outputWidth_ = std::max(outputWidth, 1);
    outputHeight_ = std::max(outputHeight, 1);
    ratio_ = windowWidth > 0 ? static_cast<float>(outputWidth_) / static_cast<float>(windowWidth) : 1.f;
    if (!(ratio_ > 0.f)) ratio_ = 1.f;
    (void)windowHeight;
    game_ = FitGame(outputWidth_, outputHeight_);
}

Vec2 ViewLayout::WindowToGame(Vec2 window) const {
    return {window.x * ratio_ - static_cast<float>(game_.x), window.y * ratio_ - static_cast<float>(game_.y)};
}

// Scales by the whole output, bars included, so a touch on the left bar gives a negative x.
Vec2 ViewLayout::NormalizedToGame(Vec2 normalized) const {
    return {normalized.x * static_cast<float>(outputWidth_) - static_cast<float>(game_.x),
            normalized.y * static_cast<float>(outputHeight_) - static_cast<float>(game_.y)};
}

WorldToScreen WorldToScreen::For(const Camera& camera) {
    WorldToScreen t;
    t.scale = static_cast<float>(camera.pixelHeight()) / camera.worldHeight();
    const Vec2 c = camera.position();
    // Point subtracts world y, so adding c.y * scale here puts the camera position at the centre
    // of the screen.
    t.offset = {static_cast<float>(camera.pixelWidth()) * 0.5f - c.x * t.scale,
                static_cast<float>(camera.pixelHeight()) * 0.5f + c.y * t.scale};
    return t;
}

}  // namespace eng
