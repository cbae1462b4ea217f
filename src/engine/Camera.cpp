/*
 * Converts points between screen pixels, viewport fractions and world units, and keeps the safe
 * area within the screen. The viewport is the middle step: screen and world conversions are
 * chained through it, so the y flip happens only between screen and viewport. The setters refuse
 * sizes that would make these divisions fail.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"

namespace eng {

void Camera::SetOrthographicSize(float size) {
    // A size of zero would make WorldToViewportPoint divide by zero.
    if (!std::isfinite(size) || size <= 0.f) {
        log::Warning("Camera: orthographic size " + std::to_string(size) + " refused; keeping " +
                     std::to_string(orthographicSize_));
        return;
    }
    orthographicSize_ = size;
}

void Camera::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1) {
        log::Warning("Camera: screen size " + std::to_string(width) + "x" + std::to_string(height) +
                     " refused; keeping " + std::to_string(pixelWidth_) + "x" + std::to_string(pixelHeight_));
        return;
    }
    pixelWidth_ = width;
    pixelHeight_ = height;
    if (safeAreaIsScreen_) {
        ResetSafeArea();
    } else {
        // The clipped result is what gets stored, so an area cut down by a smaller screen does not
        // grow back when the screen does.
        SetSafeArea(safeArea_);
    }
}

void Camera::SetSafeArea(ScreenRect area) {
    const float w = static_cast<float>(pixelWidth_);
    const float h = static_cast<float>(pixelHeight_);
    auto finiteOr = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    const float x0 = std::clamp(finiteOr(area.x, 0.f), 0.f, w);
    const float y0 = std::clamp(finiteOr(area.y, 0.f), 0.f, h);
    // Edges are clipped rather than the size: x = -20 with width 200 gives 0 to 180, so the width
    // becomes 180. The lower bound x0 turns a negative width into an empty area.
    const float x1 = std::clamp(finiteOr(area.x + area.width, w), x0, w);
    const float y1 = std::clamp(finiteOr(area.y + area.height, h), y0, h);
    safeArea_ = ScreenRect{x0, y0, x1 - x0, y1 - y0};
    // Set even if the area happens to cover the whole screen; only ResetSafeArea makes it follow
    // later size changes.
    safeAreaIsScreen_ = false;
}

void Camera::ResetSafeArea() {
    safeArea_ = ScreenRect{0.f, 0.f, static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_)};
    safeAreaIsScreen_ = true;
}

ScreenInsets Camera::safeAreaInsets() const {
    return ScreenInsets{safeArea_.x, safeArea_.y,
                        static_cast<float>(pixelWidth_) - (safeArea_.x + safeArea_.width),
                        static_cast<float>(pixelHeight_) - (safeArea_.y + safeArea_.height)};
}

Vec2 Camera::ScreenToViewportPoint(Vec2 pixels) const {
    // On a screen 2340 pixels high, y = 585 is a quarter of the way down and gives 0.75.
    return {pixels.x / static_cast<float>(pixelWidth_), 1.f - pixels.y / static_cast<float>(pixelHeight_)};
}

Vec2 Camera::ViewportToScreenPoint(Vec2 viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth_), (1.f - viewport.y) * static_cast<float>(pixelHeight_)};
}

Vec3 Camera::ViewportToWorldPoint(Vec2 viewport) const {
    // With the default size of 5 the view is 10 units high, so a viewport y of 0.75 lies 2.5 above
    // the camera position.
    return {position_.x + (viewport.x - 0.5f) * worldWidth(), position_.y + (viewport.y - 0.5f) * worldHeight(), 0.f};
}

Vec2 Camera::WorldToViewportPoint(Vec3 world) const {
    // The world z is ignored, as depth does not change the place on screen in an orthographic
    // view.
    return {(world.x - position_.x) / worldWidth() + 0.5f, (world.y - position_.y) / worldHeight() + 0.5f};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 pixels) const { return ViewportToWorldPoint(ScreenToViewportPoint(pixels)); }

Vec2 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

}  // namespace eng
