// The ordered draw list of a frame. World renderers come first, back to front: by sorting
// layer, then order, then distance (greater z first), then hierarchy order; a SortingGroup
// sorts its whole subtree as one renderer and orders its members among themselves; a
// world-space canvas sorts like one renderer and draws its elements in hierarchy order.
// Screen-space overlay canvases follow, by their sorting order (ties: hierarchy order), each
// drawing its elements parents before children in hierarchy order. The SDL renderer draws
// this list front to back as given and the UI hit test walks it from the end. A RectMask2D
// clips the UI graphics below it: each carries the mask's box, and those wholly outside it
// are left out.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Render.h"
#include "engine/UI.h"

namespace eng {

class Engine;
class Component;
class GameObject;
class UIText;

enum class DrawKind { Sprite, Image, Text, Particle };
// World: world units, y up. Screen: pixels, y down from the top-left corner.
enum class DrawSpace { World, Screen };

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    DrawSpace space = DrawSpace::World;
    const GameObject* object = nullptr;
    const Component* source = nullptr;  // the SpriteRenderer, UIImage, UIText or ParticleBurst
    // Resource path of the image; null or empty draws a plain rectangle of `color`.
    const std::string* sprite = nullptr;
    Vec2 center;           // centre of the quad
    Vec2 size;             // unrotated size of the quad (scale applied)
    float rotation = 0.f;  // degrees, counter-clockwise as seen
    Rect bounds;           // axis-aligned box around the rotated quad
    Color color;           // alpha already multiplied by the opacity groups above
    bool flipX = false;
    bool flipY = false;
    SortingLayer layer = SortingLayer::Default;
    int order = 0;

    // Images.
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.f;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Texts: the label itself (text, font, alignment, outline...) and its size in the
    // item's units (screen pixels for overlays).
    const UIText* text = nullptr;
    float fontSize = 0.f;

    // Hit testing: the element catches the pointer (raycast target, not in a group that
    // lets touches through).
    bool raycastTarget = false;

    // Below a RectMask2D: drawn and hit only inside `clip` (the item's space; the overlap of
    // every mask above it). Items wholly outside their mask are not in the list at all.
    bool clipped = false;
    Rect clip;

    // Whether `point` (in the item's space) lies on the rotated quad, inside its mask.
    bool Contains(Vec2 point) const;
};

class RenderQueue {
public:
    // Walks the scene and fills the list (the storage is reused from frame to frame).
    // Pointers in the items stay valid until the scene next changes.
    void Build(Engine& engine);

    const std::vector<DrawItem>& items() const { return items_; }
    // Items [0, worldCount()) are world items; the rest are overlay UI.
    size_t worldCount() const { return worldCount_; }

private:
    struct Key {
        int layer;
        int order;
        float z;
        int seq;
    };
    struct Pending {
        DrawItem item;
        size_t keyOffset;
        size_t keyCount;
    };
    struct Batch {
        int order;
        int seq;
        size_t first;  // into overlay_
        size_t count;
    };
    struct Visit;

    void VisitObject(GameObject* object, Visit& visit);
    void EmitWorld(const DrawItem& item, const Key& own, const Visit& visit);
    void EmitGraphics(GameObject* object, const Visit& visit);

    std::vector<DrawItem> items_;
    size_t worldCount_ = 0;
    std::vector<Pending> world_;
    std::vector<Key> keys_;
    std::vector<Key> path_;
    std::vector<size_t> worldOrder_;
    std::vector<DrawItem> overlay_;
    std::vector<Batch> batches_;
    std::vector<std::vector<DrawItem>> openBatches_;
    int seq_ = 0;
    float screenHeight_ = 0.f;
};

}  // namespace eng
