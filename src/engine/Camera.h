// The main orthographic camera. World units: y grows upward; the camera looks at its
// position, and `orthographicSize` is half the height of the view. Screen positions are in
// pixels from the top-left corner, y growing downward (as backends report them). Viewport
// positions run from (0, 0) at the bottom-left to (1, 1) at the top-right.
#pragma once

#include "engine/Math.h"

namespace eng {

// A rectangle in screen pixels: x, y of its top-left corner, then its size.
struct ScreenRect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;
    constexpr bool operator==(const ScreenRect&) const = default;
};

// Distances in pixels from each screen edge to the safe area.
struct ScreenInsets {
    float left = 0.f;
    float top = 0.f;
    float right = 0.f;
    float bottom = 0.f;
    constexpr bool operator==(const ScreenInsets&) const = default;
};

class Camera {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 2340;
    static constexpr float kDefaultOrthographicSize = 5.f;

    Camera() = default;

    float orthographicSize() const { return orthographicSize_; }
    // Half-height in world units; values that are not positive and finite are refused (logged).
    void SetOrthographicSize(float size);

    Vec2 position() const { return position_; }
    void SetPosition(Vec2 position) { position_ = position; }

    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    float aspect() const { return static_cast<float>(pixelWidth_) / static_cast<float>(pixelHeight_); }
    // Set by the backend when the window or display changes. Sizes below one pixel are
    // refused (logged). A safe area that was the whole screen follows the new size; one set
    // explicitly is clipped to it.
    void SetScreenSize(int width, int height);

    // The part of the screen not covered by notches and system bars; the whole screen
    // unless set. Clipped to the screen.
    ScreenRect safeArea() const { return safeArea_; }
    ScreenInsets safeAreaInsets() const;
    void SetSafeArea(ScreenRect area);
    void ResetSafeArea();

    // World size of the view.
    float worldHeight() const { return orthographicSize_ * 2.f; }
    float worldWidth() const { return worldHeight() * aspect(); }
    Rect worldRect() const { return Rect{position_, {worldWidth(), worldHeight()}}; }

    // Conversions. Points in the world come back at depth 0.
    Vec3 ScreenToWorldPoint(Vec2 pixels) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec2 viewport) const;
    Vec2 WorldToViewportPoint(Vec3 world) const;
    Vec2 ScreenToViewportPoint(Vec2 pixels) const;
    Vec2 ViewportToScreenPoint(Vec2 viewport) const;

private:
    float orthographicSize_ = kDefaultOrthographicSize;
    Vec2 position_;
    int pixelWidth_ = kDefaultWidth;
    int pixelHeight_ = kDefaultHeight;
    ScreenRect safeArea_{0.f, 0.f, static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)};
    bool safeAreaIsScreen_ = true;
};

}  // namespace eng
