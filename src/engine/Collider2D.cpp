/*
 * Turns colliders into plain world shapes, tests those shapes against points and each other, and
 * gives layer names their bit numbers. WorldShape computes the shape from the object's current
 * transform on each call, so nothing has to be refreshed when the object moves. Enabling a
 * collider registers it with the physics module, and disabling, destroying or deleting it
 * unregisters it if physics_ is still set. Point tests count the edge as inside, while overlap
 * tests between shapes do not.
 */
#include "engine/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"

namespace eng {

namespace {

// One layer per bit of LayerMask::value.
constexpr int kMaxLayers = 32;

// The index of a name is its layer number, so entries must not be removed or reordered: masks and
// colliders keep the numbers. As a local static the list is built on first use, which also serves
// calls made while globals are being initialised.
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names{"Default"};
    return names;
}

float Square(float v) { return v * v; }

// Closest point of a box to `p`.
Vec2 ClampToBox(const ColliderShape& box, Vec2 p) {
    return {std::clamp(p.x, box.center.x - box.halfSize.x, box.center.x + box.halfSize.x),
            std::clamp(p.y, box.center.y - box.halfSize.y, box.center.y + box.halfSize.y)};
}

// Compares the circle's centre with the nearest point of the box. A box reaching to x = 1 and a
// circle of radius 1 centred at x = 2 on the same height are exactly 1 apart, so they touch
// without overlapping.
bool BoxOverlapsCircle(const ColliderShape& box, const ColliderShape& circle) {
    const Vec2 d = circle.center - ClampToBox(box, circle.center);
    return d.x * d.x + d.y * d.y < Square(circle.radius);
}

}  // namespace

// ---- LayerMask ------------------------------------------------------------------------------

int LayerMask::NameToLayer(std::string_view name) {
    // Asking for an unknown name also claims a number for it, so a misspelt name uses up a layer.
    auto& names = LayerNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    if (names.size() >= kMaxLayers) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            log::Error("Physics2D: no layer number left for \"" + std::string(name) +
                       "\" (at most 32 layers); it matches only LayerMask::All()");
        }
        return -1;
    }
    names.emplace_back(name);
    return static_cast<int>(names.size() - 1);
}

std::string LayerMask::LayerToName(int layer) {
    const auto& names = LayerNames();
    if (layer < 0 || layer >= static_cast<int>(names.size())) return "";
    return names[static_cast<size_t>(layer)];
}

LayerMask LayerMask::Of(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // A name without a number is left out, since shifting by -1 is undefined. If no name has
        // one, the mask stays empty.
        if (layer >= 0) mask.value |= 1u << layer;
    }
    return mask;
}

// ---- ColliderShape --------------------------------------------------------------------------

bool ColliderShape::ContainsPoint(Vec2 p) const {
    if (kind == Kind::Circle) {
        // Squared lengths give the same answer without a square root.
        return Square(p.x - center.x) + Square(p.y - center.y) <= Square(radius);
    }
    return std::fabs(p.x - center.x) <= halfSize.x && std::fabs(p.y - center.y) <= halfSize.y;
}

float ColliderShape::DistanceTo(Vec2 p) const {
    // Inside the circle the difference is negative, hence the floor at 0.
    if (kind == Kind::Circle) return std::max(0.f, Distance(p, center) - radius);
    return Distance(p, ClampToBox(*this, p));
}

bool ColliderShape::Overlaps(const ColliderShape& other) const {
    if (kind == Kind::Box && other.kind == Kind::Box) return Bounds().Overlaps(other.Bounds());
    if (kind == Kind::Circle && other.kind == Kind::Circle) {
        return Square(center.x - other.center.x) + Square(center.y - other.center.y) <
               Square(radius + other.radius);
    }
    // The shapes are of different kinds here, so the box is passed first whichever side it is on.
    return kind == Kind::Box ? BoxOverlapsCircle(*this, other) : BoxOverlapsCircle(other, *this);
}

// ---- Collider2D -----------------------------------------------------------------------------

Collider2D::Collider2D() = default;

Collider2D::~Collider2D() {
    // Normally gone already (OnDisable/OnDestroy); never leave the module a dangling pointer.
    if (physics_) physics_->Unregister(this, false);
}

// The name is kept even when no number is left; the index is then -1.
void Collider2D::SetLayer(std::string_view name) {
    layerName_ = std::string(name);
    layerIndex_ = LayerMask::NameToLayer(name);
}

void Collider2D::OnEnable() { engine().physics().Register(this); }

void Collider2D::OnDisable() {
    if (physics_) physics_->Unregister(this, true);
}

void Collider2D::OnDestroy() {
    // Does nothing if OnDisable has already unregistered the collider, as physics_ is set only
    // while registered.
    if (physics_) physics_->Unregister(this, true);
}

Vec2 Collider2D::WorldCenter() const { return gameObject()->TransformPoint(Vec3(offset)).xy(); }

Vec2 Collider2D::WorldScale() const {
    const Vec3 s = gameObject()->lossyScale();
    // A mirrored object has a negative scale; its shape must still have a positive size.
    return {std::fabs(s.x), std::fabs(s.y)};
}

ColliderShape BoxCollider2D::WorldShape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = WorldCenter();
    const Vec2 scale = WorldScale();
    const float hx = std::fabs(size.x) * scale.x * 0.5f;
    const float hy = std::fabs(size.y) * scale.y * 0.5f;
    const float degrees = gameObject()->rotation();
    // Half turns are handled without sine and cosine, whose rounding would make the box slightly
    // too large and let neighbouring grid cells overlap. Negative angles and those past a full
    // turn work too, as only the remainder is tested.
    if (std::fmod(degrees, 180.f) == 0.f) {
        shape.halfSize = {hx, hy};
    } else if (std::fmod(degrees, 90.f) == 0.f) {
        shape.halfSize = {hy, hx};  // a quarter turn swaps the sides exactly
    } else {
        const float r = degrees * 3.14159265358979f / 180.f;
        const float c = std::fabs(std::cos(r));
        const float s = std::fabs(std::sin(r));
        // Half sizes of the box that encloses the rotated one. At 45 degrees with hx = 2 and hy =
        // 1, both come to about 2.12.
        shape.halfSize = {c * hx + s * hy, s * hx + c * hy};
    }
    return shape;
}

ColliderShape CircleCollider2D::WorldShape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Circle;
    shape.center = WorldCenter();
    const Vec2 scale = WorldScale();
    // A radius of 0.5 under scale (2, 3) becomes 1.5: the shape stays a circle and covers the
    // longer axis.
    shape.radius = std::fabs(radius) * std::max(scale.x, scale.y);
    // Bounds() reads only halfSize, so a circle has to fill it in as well.
    shape.halfSize = {shape.radius, shape.radius};
    return shape;
}

}  // namespace eng
