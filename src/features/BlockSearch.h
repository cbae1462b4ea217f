// An expanding-circle search over the board's cell areas: a radius grows over time and every
// cell area it reaches is reported once. Drives the block shakes around a special feature and
// the continue blast.
#pragma once

#include <functional>
#include <unordered_set>

#include "engine/Collider2D.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace eng {
class GameObject;
}

namespace tenfold {

class BlockSearch : public eng::Component {
public:
    // The layer on which the board cells lay their areas.
    static constexpr const char* LAYER = "BoardCell";

    // Centre of the search (only x and y are used), in world units.
    eng::Vec3 pos;
    float startRadius = 0.f;
    float radius = 0.f;
    // Seconds the radius takes to grow from startRadius to radius.
    float duration = 0.f;
    eng::LayerMask layerMask = eng::LayerMask::Of({LAYER});
    // Once for each cell object reached, with the radius at which the growth reached its
    // area / radius (the same whatever the frame length).
    std::function<void(eng::GameObject*, float)> onSearch;
    // When the growth ends.
    std::function<void()> onComplete;

    // Starts a growth with the present settings. The callbacks are taken as they are now, so
    // changing them afterwards prepares the next search. A search still running is replaced
    // (its centre, radius and found set); its completion callback runs at that moment, so
    // whoever waits for it is never left waiting.
    void Search();
    // Empties the found set and drops onSearch; a running growth stops reporting cells.
    void Dispose();

    bool isSearching() const;
    // The present radius of the growth.
    float currentRadius() const { return value_; }
    bool WasFound(const eng::GameObject* object) const { return found_.count(object) > 0; }
    size_t foundCount() const { return found_.size(); }

protected:
    void OnDestroy() override;

private:
    struct Run {
        std::function<void(eng::GameObject*, float)> onSearch;
        std::function<void()> onComplete;
        bool finished = false;
    };

    void Step(Run& run);
    void Finish(const std::shared_ptr<Run>& run);
    // Progress of the growth when it first reached an area `distance` from the centre.
    float ReachProgress(float distance) const;

    std::unordered_set<const eng::GameObject*> found_;
    std::vector<eng::Collider2D*> hits_;
    std::shared_ptr<Run> run_;
    eng::TweenPtr growth_;
    float value_ = 0.f;
};

}  // namespace tenfold
