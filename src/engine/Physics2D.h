// 2D trigger contacts and overlap queries over the registered colliders (no dynamics).
//
// Contacts: each Step (once per frame, after Start and before Update) recomputes, from the
// current world positions, which pairs of colliders overlap, and raises
// OnTriggerExit2D(other) for pairs that stopped overlapping, then OnTriggerEnter2D(other)
// for pairs that started, on every component of both objects (disabled components included,
// destroyed ones skipped). A pair counts when at least one of the two is a trigger; two
// colliders on the same object never pair. Order: pairs by the registration order of their
// first collider, then of their second; within a pair the earlier registered side first.
//
// A collider that is disabled, whose object is deactivated, or that is destroyed, ends its
// contacts at that moment: exits are raised right away to both sides while the collider is
// still alive, so no handler is ever given a dangling pointer. `other` is only guaranteed for
// the duration of the call; keep a Ref<Collider2D> to hold on to it. Clearing the scene (and
// so tearing the engine down) ends contacts the same way, so handlers must not rely on
// objects that go before the scene does.
//
// Queries run on current transforms and see every registered collider, triggers included.
// Edges count in queries (a point on a box's edge is inside it); contacts need the interiors
// to overlap.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Collider2D.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {

class Engine;

class Physics2D {
public:
    explicit Physics2D(Engine& engine);
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // Recomputes the contacts and raises their events. Called by Engine::Step.
    void Step();

    // First collider (registration order) containing the point, or null.
    Collider2D* OverlapPoint(Vec2 point, LayerMask mask = LayerMask::All()) const;
    // Every collider containing the point, in registration order.
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, LayerMask mask = LayerMask::All()) const;
    // Colliders at least partly within `radius` of `center`, nearest first: sorted by the
    // distance from `center` to each collider's world centre; equal distances keep
    // registration order. OverlapCircle gives the first of them, or null.
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                              LayerMask mask = LayerMask::All()) const;
    // Same, into `out` (cleared first), for callers that search every frame.
    void OverlapCircleAll(Vec2 center, float radius, LayerMask mask, std::vector<Collider2D*>& out) const;
    Collider2D* OverlapCircle(Vec2 center, float radius, LayerMask mask = LayerMask::All()) const;
    // Colliders overlapping the axis-aligned box (centre, size), in registration order.
    std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, LayerMask mask = LayerMask::All()) const;
    Collider2D* OverlapBox(Vec2 center, Vec2 size, LayerMask mask = LayerMask::All()) const;

    // True while the two colliders are in contact (as of the last Step).
    bool IsTouching(const Collider2D* a, const Collider2D* b) const;
    size_t contactCount() const { return contacts_.size(); }
    size_t colliderCount() const { return colliders_.size(); }

private:
    friend class Collider2D;

    struct Contact {
        uint64_t keyA = 0;  // registration serials, keyA < keyB
        uint64_t keyB = 0;
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        bool announced = false;  // enter raised (or being raised)
        bool operator<(const Contact& o) const {
            return keyA != o.keyA ? keyA < o.keyA : keyB < o.keyB;
        }
    };
    struct Proxy {
        Collider2D* collider = nullptr;
        ColliderShape shape;
        Rect bounds;
    };
    struct PendingEvent {
        bool enter = false;
        bool done = false;
        uint64_t keyA = 0;
        uint64_t keyB = 0;
        Ref<Collider2D> a;
        Ref<Collider2D> b;
    };

    void Register(Collider2D* collider);
    // Ends every contact of the collider; with `raise`, its announced contacts get their exits.
    void Unregister(Collider2D* collider, bool raise);

    void FindOverlaps();
    void DiffContacts();
    void Dispatch();
    const Contact* FindContact(uint64_t keyA, uint64_t keyB) const;
    Contact* FindContact(uint64_t keyA, uint64_t keyB) {
        return const_cast<Contact*>(static_cast<const Physics2D*>(this)->FindContact(keyA, keyB));
    }
    // Raises enter/exit on every live component of `self`'s object, while `stillValid` holds.
    template <typename Valid>
    void RaiseOn(const Ref<Collider2D>& self, const Ref<Collider2D>& other, bool enter, Valid&& stillValid);
    void RaiseExit(const Ref<Collider2D>& a, const Ref<Collider2D>& b);
    // Registered colliders on `mask` whose shape passes `hit`: the first (out null) or all.
    template <typename Hit>
    Collider2D* Collect(LayerMask mask, Hit&& hit, std::vector<Collider2D*>* out) const;

    [[maybe_unused]] Engine& engine_;
    std::vector<Collider2D*> colliders_;  // registration order (serials ascending)
    uint64_t nextSerial_ = 0;

    // Per-frame working storage, kept between frames so steady state does not allocate.
    std::vector<Proxy> proxies_;
    std::vector<uint32_t> order_;
    std::vector<uint32_t> active_;
    std::vector<Contact> contacts_;  // sorted by (keyA, keyB)
    std::vector<Contact> found_;
    std::vector<PendingEvent> events_;
    size_t enterBegin_ = 0;  // events_[enterBegin_..] are enters
    struct QueryHit {
        float distance;
        Collider2D* collider;
    };
    mutable std::vector<QueryHit> hits_;  // circle query scratch
    bool dispatching_ = false;
    size_t dispatchIndex_ = 0;
};

}  // namespace eng
