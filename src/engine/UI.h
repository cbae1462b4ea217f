// The UI model: canvases, rect layout with anchors and pivots, images, texts and opacity
// groups. Layout follows the familiar anchor semantics: a rect is placed relative to its
// parent's rect by anchorMin/anchorMax (fractions of the parent), its pivot, its
// anchoredPosition (pivot offset from the anchor reference point) and sizeDelta (size added
// to the anchored span). Canvas units are reference pixels with y growing upward; the
// screen-space results of GetWorldRect are screen pixels with y growing downward from the
// top-left corner, as pointer positions are.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Render.h"

namespace eng {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of a UI tree. An overlay canvas covers the screen: its size in canvas units is
// the screen size divided by `scaleFactor()`. A world-space canvas is placed by its object's
// transform and sized by its own RectTransform, in world units.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080.f, 1920.f};
    // 0 scales by width, 1 by height, in between blends them logarithmically.
    float matchWidthOrHeight = 0.f;
    float constantScaleFactor = 1.f;  // ConstantPixelSize mode
    // Overlay canvases draw in this order (higher on top); world-space canvases sort among
    // the world renderers by layer and order.
    int sortingOrder = 0;
    SortingLayer sortingLayer = SortingLayer::Default;
    // A canvas nested in another canvas sorts separately (by its own order) only with this.
    bool overrideSorting = false;

    // Screen pixels per canvas unit (overlay); 1 for world space.
    float scaleFactor() const;
    bool isRootCanvas() const;
    // The outermost canvas of this tree.
    Canvas* rootCanvas() const;
    // Whether this canvas starts its own draw batch (a root, or nested with overrideSorting).
    bool SortsSeparately() const;
    // Places the root object of an overlay canvas over the screen (called by layout).
    void SyncToScreen() const;

protected:
    void Awake() override;
};

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.f, 0.f};
    Vec2 sizeDelta{100.f, 100.f};

    RectTransform() = default;
    // Centre-anchored rect of `size` at `position`.
    RectTransform(Vec2 position, Vec2 size) : anchoredPosition(position), sizeDelta(size) {}

    // Stretches over the whole parent rect (anchors 0..1, no offsets).
    void StretchToParent();
    void SetAnchors(Vec2 min, Vec2 max);
    // Sets the size along one axis keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(Vec2 size);

    // Size in this rect's own units (canvas units).
    Vec2 size() const;
    // Rect in local space, relative to the pivot (the object's origin).
    Rect rect() const;
    // Rect of the parent this one is laid out in (the canvas rect for canvas children).
    Rect parentRect() const;

    // Corners on screen (overlay: pixels, y down) or in the world (world-space canvas),
    // counter-clockwise from bottom-left; rotation and scale applied.
    void GetWorldCorners(Vec2 out[4]) const;
    // Axis-aligned box around the corners.
    Rect GetWorldRect() const;
    // Centre of the rect on screen / in the world, and its rotation in degrees
    // (counter-clockwise as seen).
    Vec2 WorldCenter() const;
    // Screen pixel (y down) to this rect's local space (relative to the pivot).
    Vec2 ScreenToLocalPoint(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    Canvas* canvas() const;
    bool isScreenSpace() const;
    // Brings the object's local position in line with the anchored position (or takes over
    // a local position set directly on the object). Layout calls it; public for the draw list.
    void Sync();

protected:
    void Awake() override;

private:
    Vec2 AnchorReference() const;
    bool IsCanvasRoot() const;

    mutable Vec3 lastWritten_{};
    mutable Vec2 lastAnchored_{};
    mutable bool synced_ = false;
};

// Screen size in pixels the UI lays out for: the engine's UI system decides.
Vec2 UIScreenSize(Engine& engine);
// The RectTransform of `object`, added if missing.
RectTransform& RequireRectTransform(GameObject& object);

// Something the UI draws with a colour and that can catch the pointer.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    RectTransform* rectTransform() const;
    // Colour alpha times the alpha of every opacity group above.
    float EffectiveAlpha() const;

protected:
    void Awake() override;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Fill origins: Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top;
// Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.
enum FillOrigin : int {
    FillOriginLeft = 0, FillOriginRight = 1,
    FillOriginBottom = 0, FillOriginTop = 1,
    Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3,
};

// An image; an empty sprite draws a plain rectangle of its colour.
class UIImage : public Graphic {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.f;  // 0..1, for Filled
    bool fillClockwise = true;
    bool preserveAspect = false;

    UIImage() = default;
    explicit UIImage(std::string spritePath) : sprite(std::move(spritePath)) {}
    void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }
};

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// A text label. UTF-8 text, drawn with `font` (resource path) at `fontSize` canvas pixels.
class UIText : public Graphic {
public:
    std::string text;
    std::string font;
    float fontSize = 40.f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
    bool outline = false;
    Color outlineColor = Color::Black();
    float outlineWidth = 2.f;
    bool shadow = false;
    Color shadowColor{0.f, 0.f, 0.f, 0.5f};
    Vec2 shadowOffset{2.f, -2.f};

    UIText() = default;
    explicit UIText(std::string content) : text(std::move(content)) {}
};

// A rectangular mask: the graphics below it (not its own) are drawn only inside its rect and
// catch the pointer only there, so a scrolled-away row can be neither seen nor tapped. Masks
// inside masks clip to the overlap of their rects. The mask is the axis-aligned box around
// the rect (a turned mask clips to that box).
class RectMask2D : public Component {};

// An opacity group: its alpha multiplies every graphic below it; with `interactable` false
// its buttons ignore the pointer; with `blocksRaycasts` false touches fall through it.
class CanvasGroup : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct State {
        float alpha = 1.f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // Combined state of the enabled groups on `object` and above it, up to its canvas.
    static State Resolve(const GameObject* object);
};

}  // namespace eng
