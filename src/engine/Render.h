// World-space rendering data: sprites and sorting groups. The engine only holds what is to
// be drawn; a backend reads the ordered draw list (RenderQueue) and draws it.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

// Coarse draw layers for world objects, back to front. Within a layer, `sortingOrder`
// decides (higher draws later, on top).
enum class SortingLayer : int {
    Background = 0,
    Default = 1,
    Foreground = 2,
    Effect = 3,
    Overlay = 4,
};

// A sprite drawn centred on its object: `size` world units, scaled by the object's lossy
// scale and turned by its rotation.
class SpriteRenderer : public Component {
public:
    std::string sprite;  // resource path without extension ("Img/Block/Blk_1"); empty draws nothing
    Color color = Color::White();
    Vec2 size{1.f, 1.f};
    int sortingOrder = 0;
    SortingLayer sortingLayer = SortingLayer::Default;
    bool flipX = false;
    bool flipY = false;
    bool visible = true;

    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string spritePath, Vec2 worldSize = {1.f, 1.f})
        : sprite(std::move(spritePath)), size(worldSize) {}

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    // Whether the draw list includes it (enabled, active, visible, has a sprite).
    bool WillDraw() const;
    // World-space bounding box of the drawn quad (rotation included).
    Rect GetWorldBounds() const;
};

// Makes the subtree below its object sort as one unit, at this group's layer and order,
// among the other renderers; inside, each renderer sorts by its own layer and order.
class SortingGroup : public Component {
public:
    SortingLayer sortingLayer = SortingLayer::Default;
    int sortingOrder = 0;

    SortingGroup() = default;
    SortingGroup(SortingLayer layer, int order) : sortingLayer(layer), sortingOrder(order) {}
};

// World-space corners of a quad of `size` centred on `object` (lossy scale and rotation
// applied), counter-clockwise from bottom-left.
void QuadCorners(const GameObject& object, Vec2 size, Vec2 out[4]);
// Axis-aligned box around four points.
Rect BoundsOf(const Vec2 points[4]);

}  // namespace eng
