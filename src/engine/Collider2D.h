// 2D trigger areas: box and circle colliders on scene objects, and the named layers they
// lie on. A collider takes part in contacts and queries while it is enabled and its object
// is active in the hierarchy; it registers with the engine's Physics2D on enable and
// unregisters on disable and destroy. There are no dynamics: only overlaps.
//
// World shape: the offset is a local point of the object (so it follows its position, scale
// and rotation). A box is sized by the absolute lossy scale; a rotated box counts as its
// axis-aligned bounding box (exact for the quarter turns the game uses). A circle's radius is
// scaled by the larger of |scale.x| and |scale.y|.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class Physics2D;

// A set of named layers as a 32-bit mask. Layer names are given numbers on first use, shared
// by the whole process: "Default" is layer 0, then each new name takes the next free number.
// A 33rd name cannot get a bit: it is logged once and matches no mask but All().
struct LayerMask {
    uint32_t value = 0;

    static LayerMask Of(std::initializer_list<std::string_view> names);
    static constexpr LayerMask All() { return LayerMask{0xFFFFFFFFu}; }
    static constexpr LayerMask None() { return LayerMask{0u}; }
    // The number of a layer name (given one if new), or -1 when every number is taken.
    static int NameToLayer(std::string_view name);
    // The name of a layer number, or "" when no name has it.
    static std::string LayerToName(int layer);

    // A collider on layer -1 (no number) is only in All().
    constexpr bool Contains(int layer) const {
        if (layer < 0) return value == 0xFFFFFFFFu;
        return layer < 32 && (value & (1u << layer)) != 0;
    }
    constexpr bool operator==(const LayerMask&) const = default;
};

// The world shape of a collider at one moment: an axis-aligned box or a circle.
struct ColliderShape {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vec2 center;
    Vec2 halfSize;  // box: half width and half height; circle: radius in both
    float radius = 0.f;

    Rect Bounds() const { return Rect{center, halfSize * 2.f}; }
    // Point on or inside the shape (edges count).
    bool ContainsPoint(Vec2 p) const;
    // Shortest distance from `p` to the shape (0 inside).
    float DistanceTo(Vec2 p) const;
    // Interiors intersect: shapes that only touch along an edge or at a point do not
    // overlap, so neighbouring cells of a grid never overlap each other.
    bool Overlaps(const ColliderShape& other) const;
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    // With no dynamics, contact events are raised for pairs in which at least one of the two
    // colliders is a trigger; two plain colliders never report contact. Queries see both.
    bool isTrigger = false;
    // Centre of the shape in the object's local units.
    Vec2 offset;

    const std::string& layer() const { return layerName_; }
    int layerIndex() const { return layerIndex_; }
    void SetLayer(std::string_view name);

    // The shape in world units from the object's current transform.
    virtual ColliderShape WorldShape() const = 0;
    Rect bounds() const { return WorldShape().Bounds(); }
    bool OverlapPoint(Vec2 worldPoint) const { return WorldShape().ContainsPoint(worldPoint); }

    // Registered with the physics module (enabled on an active object).
    bool isRegistered() const { return physics_ != nullptr; }

protected:
    Collider2D();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // World centre of `offset` and the object's absolute lossy scale and rotation.
    Vec2 WorldCenter() const;
    Vec2 WorldScale() const;

private:
    friend class Physics2D;

    std::string layerName_ = "Default";
    int layerIndex_ = 0;
    Physics2D* physics_ = nullptr;  // set while registered
    uint64_t serial_ = 0;           // registration number, unique per registration
};

class BoxCollider2D : public Collider2D {
public:
    // Width and height in the object's local units.
    Vec2 size{1.f, 1.f};
    ColliderShape WorldShape() const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    ColliderShape WorldShape() const override;
};

}  // namespace eng
