#include "features/BlockSearch.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/Tweens.h"

namespace tenfold {

void BlockSearch::Search() {
    if (run_ && !run_->finished) {
        auto previous = run_;
        run_.reset();
        if (growth_) growth_->Kill();
        Finish(previous);
    }
    found_.clear();
    auto run = std::make_shared<Run>();
    run->onSearch = onSearch;
    run->onComplete = onComplete;
    run_ = run;
    value_ = startRadius;

    if (duration <= 0.f) {
        value_ = radius;
        Step(*run);
        Finish(run);
        return;
    }
    growth_ = eng::tween::To<float>(
        this, [this] { return value_; }, [this](float v) { value_ = v; }, radius, duration);
    growth_->OnUpdate([this, run] {
        if (run == run_) Step(*run);
    });
    growth_->OnComplete([this, run] { Finish(run); });
    // The very first radius counts too (a search that starts with a radius above 0).
    Step(*run);
}

void BlockSearch::Step(Run& run) {
    if (!gameObject()) return;
    const eng::Vec2 centre{pos.x, pos.y};
    engine().physics().OverlapCircleAll(centre, value_, layerMask, hits_);
    // Copy: a report may start another query through this object.
    const std::vector<eng::Collider2D*> hits = hits_;
    for (eng::Collider2D* hit : hits) {
        eng::GameObject* object = hit->gameObject();
        if (!found_.insert(object).second) continue;
        if (run.onSearch) run.onSearch(object, ReachProgress(hit->WorldShape().DistanceTo(centre)));
        if (&run != run_.get()) return;  // replaced by a search started from the report
    }
}

float BlockSearch::ReachProgress(float distance) const {
    if (radius <= 0.f) return 1.f;
    // The radius at which the growth first touched the area. A long frame moves the radius
    // far in one step; the cells it passed on the way were still reached at their own
    // distance, so what a search reports does not depend on the frame length.
    const float reach = std::min(value_, std::max(distance, std::min(startRadius, value_)));
    return reach / radius;
}

void BlockSearch::Finish(const std::shared_ptr<Run>& run) {
    if (!run || run->finished) return;
    run->finished = true;
    auto done = std::move(run->onComplete);
    run->onSearch = nullptr;
    run->onComplete = nullptr;
    if (done) done();
}

void BlockSearch::Dispose() {
    found_.clear();
    onSearch = nullptr;
    if (run_) run_->onSearch = nullptr;
}

bool BlockSearch::isSearching() const { return run_ && !run_->finished; }

void BlockSearch::OnDestroy() {
    // A search that dies with its board does not complete.
    if (growth_) growth_->Kill();
    run_.reset();
}

}  // namespace tenfold
