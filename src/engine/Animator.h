// A small animation player: named clips defined in code. A clip has a duration, a loop
// flag, a function of normalised time (0..1) that sets whatever it animates, and events at
// marked normalised times that call named callbacks. Each event fires exactly once per pass
// of the clip, however long the frame: a frame that crosses several loops fires each
// event once for every pass it crosses (at most `kMaxPassesPerFrame` passes per frame).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace eng {

struct AnimatorEvent {
    float time = 0.f;  // normalised, 0..1
    std::string name;
};

struct AnimatorClip {
    std::string name;
    float duration = 1.f;  // seconds
    bool loop = false;
    std::function<void(float normalizedTime)> sample;
    std::vector<AnimatorEvent> events;
};

class Animator : public Component {
public:
    static constexpr int kMaxPassesPerFrame = 64;

    float speed = 1.f;  // playback rate; 0 holds the current frame, negative counts as 0
    // Clip played when the animator starts, if set.
    std::string defaultState;

    void AddClip(AnimatorClip clip);
    bool HasClip(const std::string& name) const;
    // Starts a clip from `normalizedTime` (events at that very moment fire on the next
    // update). Unknown names are logged and ignored; returns false then.
    bool Play(const std::string& name, float normalizedTime = 0.f);
    void Stop();

    // Named callbacks the clip events call; an event without a callback is skipped.
    void SetEventCallback(const std::string& name, std::function<void()> callback);
    // Also told of every event, after its named callback.
    std::function<void(const std::string&)> onEvent;

    const std::string& currentState() const { return current_; }
    bool IsPlaying(const std::string& name) const { return playing_ && current_ == name; }
    bool isPlaying() const { return playing_; }
    // Time within the current pass, 0..1 (1 once a non-looping clip has ended).
    float normalizedTime() const;
    // Passes completed, plus the fraction of the current one.
    double totalNormalizedTime() const { return position_; }

    // Moves the clip on by `seconds` (Update calls it with the frame time).
    void Advance(float seconds);

protected:
    void Start() override;
    void Update() override;

private:
    void Fire(const AnimatorEvent& event);

    std::map<std::string, AnimatorClip> clips_;
    std::map<std::string, std::function<void()>> callbacks_;
    std::string current_;
    const AnimatorClip* clip_ = nullptr;
    double position_ = 0.0;       // in passes
    bool includeStart_ = false;   // events exactly at the start position still to fire
    bool playing_ = false;
    unsigned generation_ = 0;     // bumped by Play/Stop, so a callback that switches clips ends the old pass
};

}  // namespace eng
