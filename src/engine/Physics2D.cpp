/*
 * Tracks which 2D colliders overlap, reports changes as trigger enter and exit calls, and answers
 * point, circle and box queries. Step runs FindOverlaps, DiffContacts and Dispatch in that order:
 * the pairs found are compared with contacts_ from the step before, and the differences become
 * events_, which Dispatch delivers to components. Serials handed out by Register identify
 * colliders and order the pairs. Handlers may unregister colliders during delivery, so Unregister
 * edits the same contacts_ and events_ that Dispatch is working through. Queries read current
 * shapes, not stored contacts.
 */
#include "engine/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "engine/GameObject.h"

namespace eng {

namespace {

// A NaN bound would leave the x sort in FindOverlaps without a consistent order.
bool Finite(const Rect& r) {
    return std::isfinite(r.center.x) && std::isfinite(r.center.y) && std::isfinite(r.size.x) &&
           std::isfinite(r.size.y);
}

// Query test with edges counting: the query box against a collider's shape.
bool BoxTouches(const ColliderShape& query, const ColliderShape& shape) {
    if (shape.kind == ColliderShape::Kind::Circle) return query.DistanceTo(shape.center) <= shape.radius;
    const Rect a = query.Bounds();
    const Rect b = shape.Bounds();
    return a.xMin() <= b.xMax() && b.xMin() <= a.xMax() && a.yMin() <= b.yMax() && b.yMin() <= a.yMax();
}

ColliderShape QueryBox(Vec2 center, Vec2 size) {
    ColliderShape query;
    query.center = center;
    // A size with negative sides still works: (-4, 2) gives half sizes 2 and 1.
    query.halfSize = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    return query;
}

}  // namespace

Physics2D::Physics2D(Engine& engine) : engine_(engine) {}

Physics2D::~Physics2D() {
    // Colliders may outlive this object, so their back pointers are cleared.
    for (Collider2D* c : colliders_) c->physics_ = nullptr;
}

// ---- registration ---------------------------------------------------------------------------

void Physics2D::Register(Collider2D* collider) {
    if (!collider || collider->physics_ == this) return;
    collider->physics_ = this;
    // Serials only grow and new colliders go at the end, which keeps colliders_ sorted for the
    // binary search in Unregister. Registering again gives a new serial, so old contacts never
    // match it.
    collider->serial_ = ++nextSerial_;
    colliders_.push_back(collider);
}

void Physics2D::Unregister(Collider2D* collider, bool raise) {
    // Clearing physics_ below makes a repeated call stop here.
    if (!collider || collider->physics_ != this) return;
    const uint64_t serial = collider->serial_;
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), serial,
                               [](const Collider2D* c, uint64_t s) { return c->serial_ < s; });
    if (it != colliders_.end() && *it == collider) colliders_.erase(it);
    collider->physics_ = nullptr;

    // Exits are gathered first and raised last, once the lists are consistent, because a handler
    // can call back into this class and change them.
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> exits;
    // Exits of this frame not delivered yet: hand them out now, while the collider lives.
    if (dispatching_) {
        // Events after the current one are marked done rather than erased, so dispatchIndex_ stays
        // valid. A pending enter is dropped without a call.
        for (size_t i = dispatchIndex_ + 1; i < events_.size(); ++i) {
            PendingEvent& e = events_[i];
            if (e.done || (e.keyA != serial && e.keyB != serial)) continue;
            e.done = true;
            if (!e.enter && raise) exits.emplace_back(e.a, e.b);
        }
    }
    // Contacts in progress end now; only announced ones were ever seen by the game.
    auto end = std::remove_if(contacts_.begin(), contacts_.end(), [&](const Contact& c) {
        // A pair with a pending exit event has already left contacts_, so its exit is not
        // collected twice.
        if (c.keyA != serial && c.keyB != serial) return false;
        if (c.announced && raise) exits.emplace_back(c.a, c.b);
        return true;
    });
    // The remaining contacts keep their order, which FindContact needs for its binary search.
    contacts_.erase(end, contacts_.end());

    for (const auto& [a, b] : exits) RaiseExit(a, b);
}

// ---- per-frame contacts ---------------------------------------------------------------------

void Physics2D::Step() {
    if (dispatching_) return;  // a handler cannot re-enter the frame's physics
    FindOverlaps();
    DiffContacts();
    Dispatch();
}

void Physics2D::FindOverlaps() {
    proxies_.clear();
    for (Collider2D* c : colliders_) {
        Proxy p;
        p.collider = c;
        p.shape = c->WorldShape();
        p.bounds = p.shape.Bounds();
        if (Finite(p.bounds)) proxies_.push_back(p);  // a broken transform overlaps nothing
    }

    // Sort and sweep along x: only boxes whose x ranges overlap are tested.
    order_.resize(proxies_.size());
    std::iota(order_.begin(), order_.end(), 0u);
    std::sort(order_.begin(), order_.end(), [this](uint32_t l, uint32_t r) {
        const float a = proxies_[l].bounds.xMin();
        const float b = proxies_[r].bounds.xMin();
        // The index breaks ties, since std::sort does not keep the order of equal elements.
        return a != b ? a < b : l < r;
    });

    found_.clear();
    active_.clear();
    for (uint32_t index : order_) {
        const Proxy& p = proxies_[index];
        const float xMin = p.bounds.xMin();
        for (size_t k = 0; k < active_.size();) {
            const Proxy& q = proxies_[active_[k]];
            // Boxes arrive by rising left edge, so one that ends at or before this edge cannot
            // meet a later box either. The last entry takes its place and k stays put to examine
            // it. With x ranges 0..1, 0..3 and 2..4, the third box drops the first and is tested
            // against the second.
            if (q.bounds.xMax() <= xMin) {
                active_[k] = active_.back();
                active_.pop_back();
                continue;
            }
            ++k;
            Collider2D* a = p.collider;
            Collider2D* b = q.collider;
            // At least one side must be a trigger for the pair to count.
            if (!a->isTrigger && !b->isTrigger) continue;
            if (a->gameObject() == b->gameObject()) continue;
            // Merely touching edges do not make a contact, while the box query counts them.
            if (p.bounds.yMin() >= q.bounds.yMax() || q.bounds.yMin() >= p.bounds.yMax()) continue;
            if (!p.shape.Overlaps(q.shape)) continue;
            // Lower serial first gives a pair the same key whichever side the sweep met first.
            if (a->serial_ > b->serial_) std::swap(a, b);
            found_.push_back(Contact{a->serial_, b->serial_, a, b, false});
        }
        active_.push_back(index);
    }
    // The sweep finds pairs in x order; the merge in DiffContacts and the search in FindContact
    // need them in key order.
    std::sort(found_.begin(), found_.end());
}

void Physics2D::DiffContacts() {
    events_.clear();
    // Ended pairs first (exits), carrying the announced flag of pairs that go on.
    size_t i = 0;
    size_t j = 0;
    // Walks both sorted lists together. With old pairs 1-2 and 1-3 and found pairs 1-3 and 2-4,
    // 1-2 gets an exit, 1-3 carries its flag over and 2-4 gets an enter below.
    while (i < contacts_.size() || j < found_.size()) {
        if (j == found_.size() || (i < contacts_.size() && contacts_[i] < found_[j])) {
            const Contact& c = contacts_[i++];
            if (c.announced) events_.push_back(PendingEvent{false, false, c.keyA, c.keyB, c.a, c.b});
        } else if (i == contacts_.size() || found_[j] < contacts_[i]) {
            ++j;
        } else {
            found_[j++].announced = contacts_[i++].announced;
        }
    }
    enterBegin_ = events_.size();
    for (const Contact& c : found_) {
        if (!c.announced) events_.push_back(PendingEvent{true, false, c.keyA, c.keyB, c.a, c.b});
    }
    // From here contacts_ holds this step's pairs, so handlers calling IsTouching see the new
    // state. The old list is cleared on the next step.
    contacts_.swap(found_);
}

void Physics2D::Dispatch() {
    // Blocks a nested Step and tells Unregister to look through events_ too.
    dispatching_ = true;
    for (dispatchIndex_ = 0; dispatchIndex_ < events_.size(); ++dispatchIndex_) {
        PendingEvent& e = events_[dispatchIndex_];
        if (e.done) continue;
        e.done = true;
        const Ref<Collider2D> a = e.a;
        const Ref<Collider2D> b = e.b;
        if (!e.enter) {
            RaiseExit(a, b);
            continue;
        }
        const uint64_t keyA = e.keyA;
        const uint64_t keyB = e.keyB;
        Contact* contact = FindContact(keyA, keyB);
        if (!contact) continue;  // ended by a handler before it was announced
        // Set before the handlers run, so that if one of them unregisters a side, Unregister
        // raises the matching exit.
        contact->announced = true;
        // Searches by key each time, because a handler may erase contacts and leave the pointer
        // above stale.
        auto stillTouching = [this, keyA, keyB] { return FindContact(keyA, keyB) != nullptr; };
        RaiseOn(a, b, true, stillTouching);
        RaiseOn(b, a, true, stillTouching);
    }
    events_.clear();
    dispatching_ = false;
}

const Physics2D::Contact* Physics2D::FindContact(uint64_t keyA, uint64_t keyB) const {
    Contact probe;
    probe.keyA = keyA;
    probe.keyB = keyB;
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), probe);
    if (it == contacts_.end() || it->keyA != keyA || it->keyB != keyB) return nullptr;
    return &*it;
}

template <typename Valid>
void Physics2D::RaiseOn(const Ref<Collider2D>& self, const Ref<Collider2D>& other, bool enter,
                        Valid&& stillValid) {
    // Re-checked before every call: a handler may disable or destroy either side.
    for (size_t i = 0;; ++i) {
        if (!self || !other || !stillValid()) return;
        const auto& components = self->gameObject()->components();
        // The list and its size are read anew each round, so components a handler appends are
        // reached as well.
        if (i >= components.size()) return;
        Component* c = components[i].get();
        if (c->destroyed_) continue;
        if (enter) {
            c->OnTriggerEnter2D(other.get());
        } else {
            c->OnTriggerExit2D(other.get());
        }
    }
}

void Physics2D::RaiseExit(const Ref<Collider2D>& a, const Ref<Collider2D>& b) {
    // No contact check is possible here: the pair has already left contacts_.
    auto alive = [] { return true; };  // the Refs themselves are checked by RaiseOn
    RaiseOn(a, b, false, alive);
    RaiseOn(b, a, false, alive);
}

bool Physics2D::IsTouching(const Collider2D* a, const Collider2D* b) const {
    // Answers from the contacts of the last step, so movement since then does not show.
    if (!a || !b || a->physics_ != this || b->physics_ != this) return false;
    uint64_t keyA = a->serial_;
    uint64_t keyB = b->serial_;
    if (keyA > keyB) std::swap(keyA, keyB);
    return FindContact(keyA, keyB) != nullptr;
}

// ---- queries --------------------------------------------------------------------------------

template <typename Hit>
Collider2D* Physics2D::Collect(LayerMask mask, Hit&& hit, std::vector<Collider2D*>* out) const {
    for (Collider2D* c : colliders_) {
        if (!mask.Contains(c->layerIndex_) || !hit(c->WorldShape())) continue;
        // Without a list the first hit in registration order ends the search; with one, all hits
        // are gathered and the return value is null.
        if (!out) return c;
        out->push_back(c);
    }
    return nullptr;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, LayerMask mask) const {
    return Collect(mask, [point](const ColliderShape& s) { return s.ContainsPoint(point); }, nullptr);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, LayerMask mask) const {
    std::vector<Collider2D*> out;
    Collect(mask, [point](const ColliderShape& s) { return s.ContainsPoint(point); }, &out);
    return out;
}

void Physics2D::OverlapCircleAll(Vec2 center, float radius, LayerMask mask,
                                 std::vector<Collider2D*>& out) const {
    out.clear();
    if (!(radius >= 0.f)) radius = 0.f;  // negative or NaN: the centre point only
    // This scratch buffer is shared by all calls, even though the method is const, so two threads
    // must not run circle queries on one object together.
    hits_.clear();
    for (Collider2D* c : colliders_) {
        if (!mask.Contains(c->layerIndex_)) continue;
        const ColliderShape shape = c->WorldShape();
        // The shape's own distance decides whether it is hit, but its centre decides the rank.
        if (shape.DistanceTo(center) <= radius) hits_.push_back({Distance(center, shape.center), c});
    }
    // Nearest centre first; equal distances keep registration order.
    std::sort(hits_.begin(), hits_.end(), [](const QueryHit& l, const QueryHit& r) {
        return l.distance != r.distance ? l.distance < r.distance
                                        : l.collider->serial_ < r.collider->serial_;
    });
    for (const QueryHit& h : hits_) out.push_back(h.collider);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, LayerMask mask) const {
    std::vector<Collider2D*> out;
    OverlapCircleAll(center, radius, mask, out);
    return out;
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, LayerMask mask) const {
    // Gathers and sorts every hit because the result is the nearest centre, whereas OverlapPoint
    // and OverlapBox return the earliest registered hit.
    std::vector<Collider2D*> out;
    OverlapCircleAll(center, radius, mask, out);
    return out.empty() ? nullptr : out.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, LayerMask mask) const {
    const ColliderShape query = QueryBox(center, size);
    std::vector<Collider2D*> out;
    Collect(mask, [&query](const ColliderShape& s) { return BoxTouches(query, s); }, &out);
    return out;
}

Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, LayerMask mask) const {
    const ColliderShape query = QueryBox(center, size);
    return Collect(mask, [&query](const ColliderShape& s) { return BoxTouches(query, s); }, nullptr);
}

}  // namespace eng
