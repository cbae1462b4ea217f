/*
 * Works out where UI elements lie and converts between screen pixels and their local space. Sizes
 * are resolved upward: a rect asks for its parent's rect, and so on until the climb ends at a root
 * canvas, which first fits itself to the screen, or at a parent without a rect. Sync() then turns
 * anchors and offsets into the object's local position, and the world-space queries sync the whole
 * chain of ancestors before they use a transform. Sizes are computed afresh on each call; the
 * stored state is the last written position and anchored position, which tell Sync() which of the
 * two has changed.
 */
#include "engine/UI.h"

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/UISystem.h"

namespace eng {

namespace {

// The search starts at the parent, so an object's own canvas does not count, and a disabled canvas
// is passed over as if it were absent.
bool HasCanvasAbove(const GameObject* object) {
    for (const GameObject* p = object->parent(); p; p = p->parent()) {
        const Canvas* c = p->GetComponent<Canvas>();
        if (c && c->enabled()) return true;
    }
    return false;
}

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

Vec2 UIScreenSize(Engine& engine) { return engine.ui().screenSize(); }

// Repeated calls give the same component, so a canvas and a graphic on one object share a single
// rect.
RectTransform& RequireRectTransform(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return *object.AddComponent<RectTransform>();
}

// ---- Canvas ----

void Canvas::Awake() { RequireRectTransform(*gameObject()); }

bool Canvas::isRootCanvas() const { return !HasCanvasAbove(gameObject()); }

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const GameObject* p = gameObject()->parent(); p; p = p->parent()) {
        Canvas* c = p->GetComponent<Canvas>();
        // There is no early exit: each enabled canvas found further up replaces the previous one,
        // so the outermost is left at the end.
        if (c && c->enabled()) root = c;
    }
    return root;
}

bool Canvas::SortsSeparately() const { return isRootCanvas() || overrideSorting; }

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // A nested canvas takes its root's scale and its own scale settings are ignored. The recursion
    // is one level deep, because a root is its own rootCanvas().
    if (root != this) return root->scaleFactor();
    if (renderMode == RenderMode::WorldSpace) return 1.f;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor > 0.f ? constantScaleFactor : 1.f;
    const Vec2 screen = UIScreenSize(engine());
    // Keeps zero or negative sizes away from the division and the logarithms below.
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    // Blending the logarithms makes doubling and halving cancel out. With a 1080x1920 reference
    // and a 2160x960 screen, logW is 1 and logH is -1, so a match of 0.5 gives exp2(0) = 1, where
    // a plain average of 2 and 0.5 would give 1.25.
    return std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
}

void Canvas::SyncToScreen() const {
    if (renderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
    GameObject* object = gameObject();
    RectTransform* rt = object->GetComponent<RectTransform>();
    if (!rt) return;
    const Vec2 screen = UIScreenSize(engine());
    const float s = scaleFactor();
    // The canvas object sits at the screen centre (pixels, y up) scaled to pixels, whatever
    // its parents do.
    const GameObject* parent = object->parent();
    const Vec3 parentScale = parent ? parent->lossyScale() : Vec3::One();
    object->SetLocalRotation(parent ? -parent->rotation() : 0.f);
    // Dividing by the parent's scale makes the world scale come out as s: with s = 2 under a
    // parent scaled by 4, the local scale is 0.5. A zero parent scale cannot be cancelled, so s is
    // used as it is.
    object->SetLocalScale(Vec3{parentScale.x != 0.f ? s / parentScale.x : s,
                               parentScale.y != 0.f ? s / parentScale.y : s, 1.f});
    object->SetPosition(Vec3{screen.x * 0.5f, screen.y * 0.5f, object->position().z});
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2{0.5f, 0.5f};
    rt->anchoredPosition = Vec2{0.f, 0.f};
    // In canvas units: a 2160x3840 screen at s = 2 gives a rect of 1080x1920.
    rt->sizeDelta = screen / s;
}

// ---- RectTransform ----

Canvas* RectTransform::canvas() const {
    for (const GameObject* o = gameObject(); o; o = o->parent()) {
        Canvas* c = o->GetComponent<Canvas>();
        if (c && c->enabled()) return c->rootCanvas();
    }
    return nullptr;
}

bool RectTransform::isScreenSpace() const {
    const Canvas* c = canvas();
    // A rect with no enabled canvas above it is treated as screen space.
    return !c || c->renderMode == RenderMode::ScreenSpaceOverlay;
}

bool RectTransform::IsCanvasRoot() const {
    const Canvas* c = gameObject()->GetComponent<Canvas>();
    return c && c->enabled() && c->isRootCanvas();
}

void RectTransform::Awake() {
    // From here on, a local position set directly on the object moves the rect.
    lastWritten_ = gameObject()->localPosition();
    lastAnchored_ = anchoredPosition;
    synced_ = true;
}

void RectTransform::StretchToParent() {
    anchorMin = {0.f, 0.f};
    anchorMax = {1.f, 1.f};
    anchoredPosition = {0.f, 0.f};
    sizeDelta = {0.f, 0.f};
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
}

// Solves size() for sizeDelta. With anchors 0 to 1 in a parent 1000 wide, a new width of 300
// stores -700; with both anchors at one point the span is zero and sizeDelta is the size itself.
// The result holds for the parent's present size, so a stretched rect changes again when the
// parent does.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float newSize) {
    const Vec2 parent = parentRect().size;
    if (axis == Axis::Horizontal) {
        sizeDelta.x = newSize - (anchorMax.x - anchorMin.x) * parent.x;
    } else {
        sizeDelta.y = newSize - (anchorMax.y - anchorMin.y) * parent.y;
    }
}

void RectTransform::SetSize(Vec2 newSize) {
    SetSizeWithCurrentAnchors(Axis::Horizontal, newSize.x);
    SetSizeWithCurrentAnchors(Axis::Vertical, newSize.y);
}

Rect RectTransform::parentRect() const {
    // A root canvas is laid out in itself. Without a parent rect the result is empty, so anchors
    // add nothing and sizeDelta alone gives the size.
    if (IsCanvasRoot()) return rect();
    const GameObject* parent = gameObject()->parent();
    if (!parent) return Rect{};
    const RectTransform* prt = parent->GetComponent<RectTransform>();
    return prt ? prt->rect() : Rect{};
}

Vec2 RectTransform::size() const {
    if (IsCanvasRoot()) {
        // The canvas must be fitted before sizeDelta is read, or children would be laid out for an
        // earlier screen size. For a world-space canvas the call returns at once and sizeDelta
        // stands as set.
        gameObject()->GetComponent<Canvas>()->SyncToScreen();
        return sizeDelta;
    }
    const Vec2 parent = parentRect().size;
    return sizeDelta + Mul(anchorMax - anchorMin, parent);
}

Rect RectTransform::rect() const {
    const Vec2 s = size();
    // The centre is offset from the pivot: a pivot of (0, 0) and a size of 100x40 put it at (50,
    // 20), so the rect starts at the origin.
    return Rect{Mul(Vec2{0.5f - pivot.x, 0.5f - pivot.y}, s), s};
}

// The point, in the parent's local space, from which anchoredPosition is measured: the pivot's
// fraction of the way between the two anchors. In a parent spanning -100 to 100, anchors 0.25 and
// 0.75 lie at -50 and 50, and a pivot of 0.5 gives 0.
Vec2 RectTransform::AnchorReference() const {
    const Rect p = parentRect();
    const Vec2 pmin{p.xMin(), p.yMin()};
    const Vec2 amin = pmin + Mul(anchorMin, p.size);
    const Vec2 amax = pmin + Mul(anchorMax, p.size);
    return amin + Mul(amax - amin, pivot);
}

void RectTransform::Sync() {
    if (IsCanvasRoot()) {
        gameObject()->GetComponent<Canvas>()->SyncToScreen();
        return;
    }
    GameObject* object = gameObject();
    const Vec3 lp = object->localPosition();
    const Vec2 ref = AnchorReference();
    // A local position set directly on the object (a move tween, say) is taken over as the
    // new anchored position; otherwise the anchored position decides.
    if (synced_ && anchoredPosition == lastAnchored_ && !(lp == lastWritten_)) {
        // With the reference at x = 50, an object moved to local x = 80 gets an anchored x of 30.
        // If anchoredPosition was changed as well, this branch is skipped and the anchored value
        // wins.
        anchoredPosition = lp.xy() - ref;
    }
    const Vec3 target{ref + anchoredPosition, lp.z};
    if (!(target == lp)) object->SetLocalPosition(target);
    // Both baselines are recorded together, so the next call sees just the changes made after this
    // one. A parent that resizes moves the target through the reference alone.
    lastWritten_ = target;
    lastAnchored_ = anchoredPosition;
    synced_ = true;
}

namespace {
// Syncs every rect from the top of the UI tree down to `rt`, so world transforms are current.
void SyncChain(const RectTransform* rt) {
    std::vector<RectTransform*> chain;
    for (const GameObject* o = rt->gameObject(); o; o = o->parent()) {
        if (auto* r = o->GetComponent<RectTransform>()) chain.push_back(r);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}
}  // namespace

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    SyncChain(this);
    const Rect r = rect();
    const Vec3 local[4] = {{r.xMin(), r.yMin(), 0.f}, {r.xMax(), r.yMin(), 0.f},
                           {r.xMax(), r.yMax(), 0.f}, {r.xMin(), r.yMax(), 0.f}};
    const bool screen = isScreenSpace();
    const float height = screen ? UIScreenSize(engine()).y : 0.f;
    for (int i = 0; i < 4; ++i) {
        const Vec3 w = gameObject()->TransformPoint(local[i]);
        // World y grows upward and screen y downward, so at a screen height of 1920 a world y of
        // 100 becomes 1820.
        out[i] = screen ? Vec2{w.x, height - w.y} : w.xy();
    }
}

Rect RectTransform::GetWorldRect() const {
    Vec2 corners[4];
    GetWorldCorners(corners);
    return BoundsOf(corners);
}

Vec2 RectTransform::WorldCenter() const {
    SyncChain(this);
    // The rect's centre differs from the object's position whenever the pivot is not (0.5, 0.5),
    // so it is transformed as a local point.
    const Vec3 w = gameObject()->TransformPoint(Vec3{rect().center, 0.f});
    if (!isScreenSpace()) return w.xy();
    return {w.x, UIScreenSize(engine()).y - w.y};
}

Vec2 RectTransform::ScreenToLocalPoint(Vec2 screen) const {
    SyncChain(this);
    const Vec3 world = isScreenSpace() ? Vec3{screen.x, UIScreenSize(engine()).y - screen.y, 0.f}
                                       : engine().ui().ScreenToWorld(screen);
    return gameObject()->InverseTransformPoint(world).xy();
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    // Testing in local space makes a turned or scaled rect match its real outline, not its
    // bounding box.
    return rect().Contains(ScreenToLocalPoint(screen));
}

// ---- Graphic, CanvasGroup ----

void Graphic::Awake() { RequireRectTransform(*gameObject()); }

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::Resolve(gameObject()).alpha; }

CanvasGroup::State CanvasGroup::Resolve(const GameObject* object) {
    State state;
    for (const GameObject* o = object; o; o = o->parent()) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        if (g && g->enabled()) {
            state.alpha *= g->alpha;
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            // Tested after this group has been applied, so the group itself still counts and just
            // those above it are cut off.
            if (g->ignoreParentGroups) break;
        }
        const Canvas* c = o->GetComponent<Canvas>();
        // Groups on the root canvas object are included, since this test comes after them;
        // anything above it is not.
        if (c && c->enabled() && c->isRootCanvas()) break;
    }
    return state;
}

}  // namespace eng
