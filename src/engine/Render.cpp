/*
 * Tells whether a sprite draws and where its quad lies in the world. The bounds come from
 * QuadCorners, which puts the four corners through the object's transform, and BoundsOf, which
 * boxes them.
 */
#include "engine/Render.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace eng {

bool SpriteRenderer::WillDraw() const {
    return visible && !sprite.empty() && isActiveAndEnabled();
}

Rect SpriteRenderer::GetWorldBounds() const {
    Vec2 corners[4];
    QuadCorners(*gameObject(), size, corners);
    return BoundsOf(corners);
}

void QuadCorners(const GameObject& object, Vec2 size, Vec2 out[4]) {
    const float hx = size.x * 0.5f;
    const float hy = size.y * 0.5f;
    const Vec3 local[4] = {{-hx, -hy, 0.f}, {hx, -hy, 0.f}, {hx, hy, 0.f}, {-hx, hy, 0.f}};
    for (int i = 0; i < 4; ++i) out[i] = object.TransformPoint(local[i]).xy();
}

Rect BoundsOf(const Vec2 points[4]) {
    // Starting from the first point rather than zero keeps the origin out of the box.
    float x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, points[i].x);
        x1 = std::max(x1, points[i].x);
        y0 = std::min(y0, points[i].y);
        y1 = std::max(y1, points[i].y);
    }
    return Rect{{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {x1 - x0, y1 - y0}};
}

}  // namespace eng
