/*
 * Plays one named clip at a time and calls its events as the playhead passes them. Play picks the
 * clip, then each Update hands the frame time to Advance, which moves position_, samples the clip
 * and sends due events through Fire. position_ counts passes, so its whole part is the loop number
 * and its fraction the time within that loop. Play and Stop bump generation_, which is how Advance
 * notices that a callback changed the state under it.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace eng {

void Animator::AddClip(AnimatorClip clip) {
    // Copied first because the clip, name included, is moved into the map below.
    std::string name = clip.name;
    std::sort(clip.events.begin(), clip.events.end(),
              [](const AnimatorEvent& a, const AnimatorEvent& b) { return a.time < b.time; });
    for (auto& e : clip.events) e.time = std::clamp(e.time, 0.f, 1.f);
    const bool wasCurrent = clip_ && current_ == name;
    clips_[name] = std::move(clip);
    if (wasCurrent) clip_ = &clips_[name];
}

bool Animator::HasClip(const std::string& name) const { return clips_.count(name) != 0; }

bool Animator::Play(const std::string& name, float normalizedTime) {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        log::Warning("Animator: no clip named '" + name + "'");
        return false;
    }
    ++generation_;
    current_ = name;
    clip_ = &it->second;
    position_ = std::clamp(static_cast<double>(normalizedTime), 0.0, 1.0);
    includeStart_ = true;
    playing_ = true;
    if (clip_->sample) clip_->sample(static_cast<float>(position_));
    return true;
}

void Animator::Stop() {
    ++generation_;
    playing_ = false;
}

void Animator::SetEventCallback(const std::string& name, std::function<void()> callback) {
    callbacks_[name] = std::move(callback);
}

float Animator::normalizedTime() const {
    if (!clip_) return 0.f;
    if (!clip_->loop) return static_cast<float>(std::min(position_, 1.0));
    return static_cast<float>(position_ - std::floor(position_));
}

void Animator::Start() {
    // A clip already started through Play before this point is not replaced by the default one.
    if (!defaultState.empty() && !playing_) Play(defaultState);
}

void Animator::Update() { Advance(engine().time().deltaTime); }

void Animator::Fire(const AnimatorEvent& event) {
    auto it = callbacks_.find(event.name);
    if (it != callbacks_.end() && it->second) {
        auto callback = it->second;  // a copy: the callback may replace itself
        callback();
    }
    if (onEvent) onEvent(event.name);
}

void Animator::Advance(float seconds) {
    if (!playing_ || !clip_) return;
    const float rate = std::max(speed, 0.f);
    const double from = position_;
    // Seconds become passes: 0.1 s at speed 2 on a 0.5 s clip adds 0.4. A clip without a duration
    // would divide by zero, so it advances one whole pass per call instead.
    double to = from + (clip_->duration > 0.f ? seconds * rate / clip_->duration : 1.0);
    if (!clip_->loop) to = std::min(to, 1.0);
    if (to - from > kMaxPassesPerFrame) to = from + kMaxPassesPerFrame;
    const bool includeStart = includeStart_;
    // Cleared before any event fires, so that a Play made inside a callback can set it again for
    // its own clip.
    includeStart_ = false;
    const unsigned generation = generation_;
    const AnimatorClip* clip = clip_;

    // Events of every pass the playhead crosses, in time order: an event at normalised time
    // e of pass k sits at k + e, and fires when from < k + e <= to (or at `from` itself right
    // after Play).
    position_ = to;
    if (clip->sample) clip->sample(normalizedTime());
    const long firstPass = static_cast<long>(std::floor(from));
    const long lastPass = static_cast<long>(std::floor(to));
    // With from = 0.8, to = 2.1 and an event at 0.5, the candidates are 0.5, 1.5 and 2.5, and only
    // 1.5 fires.
    for (long k = firstPass; k <= lastPass; ++k) {
        for (const AnimatorEvent& e : clip->events) {
            const double at = static_cast<double>(k) + e.time;
            const bool reached = at > from || (includeStart && at == from);
            if (!reached || at > to) continue;
            // A one-shot clip ends at exactly 1.0, which makes lastPass 1. Without this check an
            // event at time 0 would fire a second time, as the start of a pass that is never
            // played.
            if (!clip->loop && k > 0) continue;
            Fire(e);
            if (generation != generation_) return;  // a callback switched or stopped the clip
        }
    }
    if (!clip->loop && position_ >= 1.0) playing_ = false;
}

}  // namespace eng
