#include "engine/TweenManager.h"

#include <algorithm>

#include "engine/Tween.h"

namespace eng {

TweenManager::TweenManager(Engine& engine) : engine_(engine) { active_.reserve(256); }

// The engine is going away: tweens end without callbacks (their world is being torn down).
TweenManager::~TweenManager() = default;

void TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (!tween || tween->killed_ || tween->parent_) return;
    if (std::find(active_.begin(), active_.end(), tween) != active_.end()) return;
    active_.push_back(std::move(tween));
}

void TweenManager::Update(float dt) {
    // Only the tweens present when the frame's update begins; the vector may grow meanwhile
    // (a callback starting a tween), which moves the pointers but never the tweens.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* tween = active_[i].get();
        tween->Advance(dt);
    }
    std::erase_if(active_, [](const std::shared_ptr<Tween>& t) {
        if (t->parent_) return true;  // driven by its sequence from now on
        if (t->killed_ || !t->IsTargetAlive()) {
            t->killed_ = true;
            t->ReleaseCallbacks();  // breaks cycles through handles captured in callbacks
            return true;
        }
        return false;
    });
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(std::count_if(active_.begin(), active_.end(), [](const auto& t) {
        return t->IsActive() && !t->parent_;
    }));
}

size_t TweenManager::EndingCount() const {
    return static_cast<size_t>(std::count_if(active_.begin(), active_.end(), [](const auto& t) {
        return !t->parent_ && t->IsPlaying() && t->Loops() >= 0;
    }));
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Tween> tween = active_[i];
        if (tween->parent_ || !tween->IsActive()) continue;
        tween->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Tween> tween = active_[i];
        if (tween->parent_ || !tween->IsActive()) continue;
        if (tween->target() == target) {
            tween->Kill(complete);
            ++killed;
        } else {
            killed += tween->KillNested(target, complete);
        }
    }
    return killed;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (const auto& tween : active_) {
        if (tween->parent_ || !tween->IsActive()) continue;
        if (tween->target() == target || tween->HasNestedTweening(target)) return true;
    }
    return false;
}

}  // namespace eng
