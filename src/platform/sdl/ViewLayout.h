// Where the game sits in a window. The game is portrait: on a window wider than
// kMaxAspect (width / height) the game keeps that aspect, centred, with bars at the sides;
// on narrower windows it fills the window. Positions are renderer output pixels (high-DPI
// aware); the game itself sees a screen of gameRect's size with its origin at the top-left.
#pragma once

#include "engine/Math.h"

namespace eng {

class Camera;

struct ViewRect {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
    constexpr bool operator==(const ViewRect&) const = default;
};

class ViewLayout {
public:
    // The widest shape the game is laid out for (a 9 : 16 phone held upright).
    static constexpr float kMaxAspect = 9.f / 16.f;
    // The default window shape (9 : 19.5).
    static constexpr float kWindowAspect = 9.f / 19.5f;

    // `outputWidth` x `outputHeight` renderer pixels; `windowWidth` x `windowHeight` the
    // window size in the units of mouse events (they differ on high-DPI displays).
    void Update(int outputWidth, int outputHeight, int windowWidth, int windowHeight);

    const ViewRect& gameRect() const { return game_; }
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }
    bool letterboxed() const { return game_.width < outputWidth_ || game_.height < outputHeight_; }
    // Renderer pixels per window unit (1 without high-DPI).
    float pixelRatio() const { return ratio_; }

    // A mouse position in window units to the game's screen pixels.
    Vec2 WindowToGame(Vec2 window) const;
    // A touch position (0..1 over the window) to the game's screen pixels.
    Vec2 NormalizedToGame(Vec2 normalized) const;
    // Game screen pixels to renderer output pixels.
    Vec2 GameToOutput(Vec2 game) const { return {game.x + static_cast<float>(game_.x), game.y + static_cast<float>(game_.y)}; }

    // The game rect of an output of this size.
    static ViewRect FitGame(int outputWidth, int outputHeight);
    // The default window size for a desktop area: 9 : 19.5, at most 90 % of its height and width.
    static ViewRect DefaultWindow(int usableWidth, int usableHeight);

private:
    int outputWidth_ = 1;
    int outputHeight_ = 1;
    float ratio_ = 1.f;
    ViewRect game_;
};

// World units to game screen pixels for the camera (y up in the world, down on screen).
struct WorldToScreen {
    float scale = 1.f;  // pixels per world unit
    Vec2 offset;        // screen position of the world origin

    static WorldToScreen For(const Camera& camera);
    Vec2 Point(Vec2 world) const { return {offset.x + world.x * scale, offset.y - world.y * scale}; }
};

}  // namespace eng
