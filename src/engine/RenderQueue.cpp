/*
 * Turns the scene tree into one draw list: sorted world items first, then the overlay canvases.
 * Build walks the active objects depth first through VisitObject, which copies a Visit for each
 * object, so what a canvas, group, button or mask sets reaches its subtree but not its siblings.
 * World items carry a path of sort keys, collected through path_ into keys_, and are sorted once
 * the walk is over. Overlay graphics go straight into their canvas's batch, where the order of the
 * walk is the draw order. Numbers from seq_ record that order and settle ties.
 */
#include "engine/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"

namespace eng {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Counter-clockwise where y points up: (1, 0) turned by 90 degrees gives (0, 1).
Vec2 RotateVec(Vec2 v, float degrees) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Box around a quad of `size` centred at `center`, turned by `degrees`.
Rect RotatedBounds(Vec2 center, Vec2 size, float degrees) {
    if (degrees == 0.f) return Rect{center, size};
    const Vec2 h{size.x * 0.5f, size.y * 0.5f};
    Vec2 corners[4] = {center + RotateVec({-h.x, -h.y}, degrees), center + RotateVec({h.x, -h.y}, degrees),
                       center + RotateVec({h.x, h.y}, degrees), center + RotateVec({-h.x, h.y}, degrees)};
    return BoundsOf(corners);
}
}  // namespace

// Turns the point back into the quad's own axes instead of turning the quad. For a 4 by 2 world
// quad turned by 90 degrees, a point 1.5 above the centre becomes (1.5, 0) and is inside. Points
// exactly on an edge count as inside.
bool DrawItem::Contains(Vec2 point) const {
    if (clipped && !clip.Contains(point)) return false;
    Vec2 d = point - center;
    if (space == DrawSpace::Screen) d.y = -d.y;  // to y up, where rotation is counter-clockwise
    if (rotation != 0.f) d = RotateVec(d, -rotation);
    return std::fabs(d.x) <= std::fabs(size.x) * 0.5f && std::fabs(d.y) <= std::fabs(size.y) * 0.5f;
}

// What an object takes over from those above it. worldCanvas and clip mean something only while
// inWorldCanvas and clipped are set.
struct RenderQueue::Visit {
    int batch = -1;           // overlay batch being filled; -1 outside overlay canvases
    bool inCanvas = false;    // inside any canvas
    float alpha = 1.f;        // opacity groups above
    bool blocks = true;
    Key worldCanvas{};        // sort key of the world-space canvas being walked
    bool inWorldCanvas = false;
    bool clipped = false;     // below a RectMask2D: graphics keep inside `clip`
    Rect clip{};
    float lookScale = 1.f;    // a button's state look over its subtree, around lookPivot
    Vec2 lookPivot{};
    Color lookTint = Color::White();
};

void RenderQueue::Build(Engine& engine) {
    items_.clear();
    world_.clear();
    keys_.clear();
    path_.clear();
    overlay_.clear();
    batches_.clear();
    // Empties the inner lists but keeps them, so the next Build can reuse their storage.
    for (auto& b : openBatches_) b.clear();
    seq_ = 0;
    // Needed before the walk, which subtracts y from it to get screen positions with y down.
    screenHeight_ = UIScreenSize(engine).y;

    Visit root;
    for (const auto& object : engine.scene().roots()) VisitObject(object.get(), root);

    // World items: lexicographic order of their sort paths.
    worldOrder_.resize(world_.size());
    // Indices are sorted in place of the items, so the sort moves small numbers and not whole draw
    // items.
    for (size_t i = 0; i < worldOrder_.size(); ++i) worldOrder_[i] = i;
    auto less = [this](size_t a, size_t b) {
        const Pending& pa = world_[a];
        const Pending& pb = world_[b];
        // Items of one sorting group share their leading keys, so nothing outside can land between
        // them. In one layer, a group of order 5 holding sprites of orders 1 and 9 gives the paths
        // 5,1 and 5,9; a loose sprite of order 7 draws after both.
        const size_t n = std::min(pa.keyCount, pb.keyCount);
        for (size_t i = 0; i < n; ++i) {
            const Key& ka = keys_[pa.keyOffset + i];
            const Key& kb = keys_[pb.keyOffset + i];
            if (ka.layer != kb.layer) return ka.layer < kb.layer;
            if (ka.order != kb.order) return ka.order < kb.order;
            if (ka.z != kb.z) return ka.z > kb.z;  // farther first
            if (ka.seq != kb.seq) return ka.seq < kb.seq;
        }
        return pa.keyCount < pb.keyCount;
    };
    std::sort(worldOrder_.begin(), worldOrder_.end(), less);
    items_.reserve(world_.size() + overlay_.size());
    for (size_t i : worldOrder_) items_.push_back(world_[i].item);
    // Marks the boundary: items below this index are world items, the rest belong to overlay
    // canvases.
    worldCount_ = items_.size();

    // Overlay canvases by order, then hierarchy.
    std::stable_sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    for (const Batch& b : batches_) {
        // Looked up through the stored index, because sorting has moved the batches away from the
        // positions they were opened in.
        const auto& list = openBatches_[b.first];
        items_.insert(items_.end(), list.begin(), list.end());
    }
}

// Writes the item's sort path from the outermost key inwards: the enclosing groups, the world
// canvas if there is one, then its own key. The paths lie end to end in keys_, and each item keeps
// an offset and a count, which stay valid while the vector grows.
void RenderQueue::EmitWorld(const DrawItem& item, const Key& own, const Visit& visit) {
    Pending p;
    p.item = item;
    p.keyOffset = keys_.size();
    keys_.insert(keys_.end(), path_.begin(), path_.end());
    if (visit.inWorldCanvas) keys_.push_back(visit.worldCanvas);
    keys_.push_back(own);
    p.keyCount = keys_.size() - p.keyOffset;
    world_.push_back(p);
}

void RenderQueue::EmitGraphics(GameObject* object, const Visit& visit) {
    auto* rt = object->GetComponent<RectTransform>();
    if (!rt) return;
    for (const auto& c : object->components()) {
        const Graphic* g = dynamic_cast<const Graphic*>(c.get());
        if (!g || !g->enabled()) continue;
        DrawItem item;
        item.object = object;
        item.source = g;
        item.space = visit.inWorldCanvas ? DrawSpace::World : DrawSpace::Screen;
        const Rect r = rt->rect();
        const Vec3 scale = object->lossyScale();
        const Vec3 c3 = object->TransformPoint(Vec3{r.center, 0.f});
        // Screen items measure y from the top: on a screen 1080 high, a y of 1000 becomes 80.
        item.center = item.space == DrawSpace::Screen ? Vec2{c3.x, screenHeight_ - c3.y} : c3.xy();
        // The size takes the scale without its sign; a negative scale is passed on as a flip
        // instead.
        item.size = {r.size.x * std::fabs(scale.x), r.size.y * std::fabs(scale.y)};
        item.flipX = scale.x < 0.f;
        item.flipY = scale.y < 0.f;
        item.rotation = object->rotation();
        item.bounds = RotatedBounds(item.center, item.size, item.rotation);
        item.color = g->color;
        item.color.a *= visit.alpha;
        if (visit.lookScale != 1.f) {
            // Centres move along with the sizes, so a label keeps its place on the button: with
            // the pivot at 100 and a scale of 0.9, a centre at 140 moves to 136. The bounds are
            // then rebuilt, as the mask test below relies on them.
            item.center = visit.lookPivot + (item.center - visit.lookPivot) * visit.lookScale;
            item.size = item.size * visit.lookScale;
            item.bounds = RotatedBounds(item.center, item.size, item.rotation);
        }
        item.color.r *= visit.lookTint.r;
        item.color.g *= visit.lookTint.g;
        item.color.b *= visit.lookTint.b;
        item.raycastTarget = g->raycastTarget && visit.blocks;
        if (visit.clipped) {
            if (!item.bounds.Overlaps(visit.clip)) continue;  // scrolled out of its mask
            item.clipped = true;
            item.clip = visit.clip;
        }
        if (const auto* image = dynamic_cast<const UIImage*>(g)) {
            item.kind = DrawKind::Image;
            item.sprite = &image->sprite;
            item.imageType = image->type;
            item.fillMethod = image->fillMethod;
            item.fillOrigin = image->fillOrigin;
            item.fillAmount = Clamp01(image->fillAmount);
            item.fillClockwise = image->fillClockwise;
            item.preserveAspect = image->preserveAspect;
        } else if (const auto* text = dynamic_cast<const UIText*>(g)) {
            item.kind = DrawKind::Text;
            item.text = text;
            item.fontSize = text->fontSize * std::fabs(scale.y) * visit.lookScale;
        } else {
            // A graphic that is neither an image nor a text adds nothing to the list.
            continue;
        }
        if (visit.inWorldCanvas) {
            // Layer, order and z are equal for all graphics of a world canvas, so the running
            // number alone orders them, later ones on top. The canvas's own key, added by
            // EmitWorld, places them among the sprites.
            EmitWorld(item, Key{0, 0, 0.f, seq_++}, visit);
        } else if (visit.batch >= 0) {
            openBatches_[static_cast<size_t>(visit.batch)].push_back(item);
        }
    }
}

void RenderQueue::VisitObject(GameObject* object, Visit& parentVisit) {
    // Returning here skips the whole subtree, so the code below need not ask whether a parent is
    // active.
    if (!object->activeSelf() || object->isDestroyed()) return;
    const int seq = seq_++;
    Visit visit = parentVisit;
    const float z = object->position().z;
    // Unlike the Visit copy, path_ is shared by the whole walk; a key pushed for this object has
    // to come off again after its children.
    size_t pushedKeys = 0;

    // A canvas starts a UI tree (or a separately sorted batch inside one).
    if (const Canvas* canvas = object->GetComponent<Canvas>(); canvas && canvas->enabled()) {
        const bool root = canvas->isRootCanvas();
        if (root && canvas->renderMode == RenderMode::WorldSpace) {
            // A world-space canvas sorts among the sprites, so it leaves any overlay batch.
            // Canvases nested in it open no batch of their own.
            visit.inWorldCanvas = true;
            visit.worldCanvas = Key{static_cast<int>(canvas->sortingLayer), canvas->sortingOrder, z, seq};
            visit.batch = -1;
        } else if (!visit.inWorldCanvas && canvas->SortsSeparately()) {
            const size_t index = batches_.size();
            // The lists outlive a Build while batches_ starts empty, so this grows only when a
            // frame opens more batches than were ever open before.
            if (openBatches_.size() <= index) openBatches_.resize(index + 1);
            batches_.push_back(Batch{canvas->sortingOrder, seq, index, 0});
            visit.batch = static_cast<int>(index);
        }
        if (root) {
            // A root canvas starts at full opacity with raycasts on, whatever was handed down.
            visit.alpha = 1.f;
            visit.blocks = true;
        }
        visit.inCanvas = true;
    }
    // Inside a canvas only graphics are emitted; sprites, particle bursts and sorting groups count
    // only outside one.
    if (visit.inCanvas) {
        // Comes before the rectangle is read below, and parents are visited before their children,
        // so the syncs run from the top down.
        if (auto* rt = object->GetComponent<RectTransform>()) rt->Sync();
        if (const auto* group = object->GetComponent<CanvasGroup>(); group && group->enabled()) {
            // Opacities multiply: 0.5 inside 0.5 gives 0.25, or 0.5 again when the inner group
            // ignores its parents.
            visit.alpha = group->ignoreParentGroups ? group->alpha : visit.alpha * group->alpha;
            visit.blocks = group->ignoreParentGroups ? group->blocksRaycasts : visit.blocks && group->blocksRaycasts;
        }
        // A pressed or hovered button's look covers it and everything on it.
        if (const auto* button = object->GetComponent<Button>(); button && button->enabled()) {
            const float s = button->LookScale();
            const auto* rt = object->GetComponent<RectTransform>();
            if (s != 1.f && rt && visit.lookScale == 1.f) {  // a button on a button keeps the outer look
                const Vec3 c3 = object->TransformPoint(Vec3{rt->rect().center, 0.f});
                // The pivot has to be in the same coordinates as the item centres, hence the same
                // flip of y for the screen.
                visit.lookPivot = visit.inWorldCanvas ? c3.xy() : Vec2{c3.x, screenHeight_ - c3.y};
                visit.lookScale = s;
            }
            const Color tint = button->LookTint();
            // Unlike the scale, tints of nested buttons multiply. Opacity is not part of the look:
            // EmitGraphics applies just the three colour channels.
            visit.lookTint = Color{visit.lookTint.r * tint.r, visit.lookTint.g * tint.g, visit.lookTint.b * tint.b, 1.f};
        }
        // Runs before the children are visited, so within a batch an object lies beneath what is
        // below it in the tree.
        EmitGraphics(object, visit);
        // A mask clips what lies below it, not its own graphics.
        if (const auto* mask = object->GetComponent<RectMask2D>(); mask && mask->enabled()) {
            if (const auto* rt = object->GetComponent<RectTransform>()) {
                const Rect box = rt->GetWorldRect();
                // Nested masks narrow each other: what is left is the area common to them.
                visit.clip = visit.clipped ? Rect::Intersect(visit.clip, box) : box;
                visit.clipped = true;
            }
        }
    } else {
        if (const auto* group = object->GetComponent<SortingGroup>(); group && group->enabled()) {
            // Pushed before the components are read, so the group also holds the renderers on its
            // own object.
            path_.push_back(Key{static_cast<int>(group->sortingLayer), group->sortingOrder, z, seq});
            pushedKeys = 1;
        }
        for (const auto& c : object->components()) {
            if (const auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) {
                if (!sr->enabled() || !sr->visible || sr->sprite.empty()) continue;
                DrawItem item;
                item.kind = DrawKind::Sprite;
                item.object = object;
                item.source = sr;
                item.sprite = &sr->sprite;
                const Vec3 scale = object->lossyScale();
                item.center = object->position().xy();
                item.size = {sr->size.x * std::fabs(scale.x), sr->size.y * std::fabs(scale.y)};
                item.rotation = object->rotation();
                item.bounds = RotatedBounds(item.center, item.size, item.rotation);
                item.color = sr->color;
                // Two flips cancel out: a flipped sprite under a negative scale draws unflipped.
                item.flipX = sr->flipX != (scale.x < 0.f);
                item.flipY = sr->flipY != (scale.y < 0.f);
                item.layer = sr->sortingLayer;
                item.order = sr->sortingOrder;
                EmitWorld(item, Key{static_cast<int>(sr->sortingLayer), sr->sortingOrder, z, seq}, visit);
            } else if (const auto* burst = dynamic_cast<const ParticleBurst*>(c.get())) {
                if (!burst->enabled()) continue;
                // The burst sorts as one renderer; its particles draw in emission order.
                path_.push_back(Key{static_cast<int>(burst->sortingLayer), burst->sortingOrder, z, seq});
                int index = 0;
                for (const Particle& p : burst->particles()) {
                    DrawItem item;
                    item.kind = DrawKind::Particle;
                    item.object = object;
                    item.source = burst;
                    item.sprite = &burst->sprite;
                    item.center = p.position;
                    const float s = burst->SizeOf(p);
                    item.size = {s, s};
                    item.rotation = p.rotation;
                    item.bounds = RotatedBounds(item.center, item.size, item.rotation);
                    item.color = burst->ColorOf(p);
                    item.layer = burst->sortingLayer;
                    item.order = burst->sortingOrder;
                    // The burst's key on path_ does the sorting against other renderers; this one
                    // only counts the particles, so the first emitted draws first.
                    EmitWorld(item, Key{0, 0, 0.f, index++}, visit);
                }
                // Removed before the next component, which would otherwise sort as part of the
                // burst.
                path_.pop_back();
            }
        }
    }

    const auto& children = object->children();
    // Children get higher numbers than their parent, so at equal layer, order and z their sprites
    // draw over its own.
    for (size_t i = 0; i < children.size(); ++i) VisitObject(children[i].get(), visit);
    for (size_t i = 0; i < pushedKeys; ++i) path_.pop_back();
}

}  // namespace eng
