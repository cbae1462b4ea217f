// A shake: the value jumps around its start value along a zig-zag of random points and
// comes back to exactly the start value at the end of every loop.
//
// - strength: the largest offset on each axis (x and y; a shake moves in the x/y plane).
// - vibrato: shakes per second; the zig-zag has round(vibrato * duration) legs, at least 2.
// - randomness (0-180 degrees): each leg turns back the way it came, off by up to this much.
//   0 shakes along one line.
// - fadeOut: the offsets shrink linearly to nothing by the end; otherwise they keep the full
//   strength until the last leg returns to the start.
// The points are drawn from eng::Random::Effects() when the shake is made, so a seeded
// generator gives the same shake every time and a shake never changes the game's deal. The default curve of a shake is Linear, so that the legs take
// equal time.
#pragma once

#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Tween.h"

namespace eng {

struct ShakeSettings {
    Vec3 strength{1.f, 1.f, 0.f};
    int vibrato = 10;
    float randomness = 90.f;
    bool fadeOut = true;
};

class ShakeTween : public Tween {
public:
    using Getter = std::function<Vec3()>;
    using Setter = std::function<void(Vec3)>;

    ShakeTween(const Object* target, Getter getter, Setter setter, float duration, const ShakeSettings& settings);

    Vec3 origin() const { return origin_; }
    // The offsets of the zig-zag's corners, from the start (0) to the end (0).
    const std::vector<Vec3>& points() const { return points_; }

protected:
    void Startup() override;
    void Render(double progress, int loop) override;
    void ReleaseCallbacks() override;

private:
    Getter getter_;
    Setter setter_;
    Vec3 origin_;
    std::vector<Vec3> points_;
};

}  // namespace eng
