// The fixed design size of the playing area: SAFE_X world units wide and 10 high.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace tenfold {

class ScreenUtil : public eng::Component {
public:
    static constexpr float DEFAULT_SAFE_X = 4.6f;

    // Width of the playing area of this scene's component.
    float safeX = DEFAULT_SAFE_X;

    // The shared width; DEFAULT_SAFE_X until a ScreenUtil component has been created.
    static float SAFE_X() { return safeXShared_; }
    static float GetSafeX() { return safeXShared_; }
    static eng::Vec2 size() { return {safeXShared_, 10.f}; }
    static eng::Vec2 safeSize() { return {safeXShared_, 10.f}; }

    // Back to the default width (tests, scene reloads).
    static void ResetShared() { safeXShared_ = DEFAULT_SAFE_X; }

protected:
    void Awake() override;

private:
    static inline float safeXShared_ = DEFAULT_SAFE_X;
};

}  // namespace tenfold
