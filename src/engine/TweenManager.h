// Runs the tweens of one engine: Engine::Step calls Update once per frame, after the timers.
// Active tweens live in one vector that is compacted after each update, so a frame allocates
// nothing. Game code usually reaches the manager through the functions of `eng::tween`.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace eng {

class Engine;
class Object;
class Tween;

class TweenManager {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    Engine& engine() const { return engine_; }

    // Advances every running tween by `dt` seconds of game time. Tweens added while this
    // runs (from tween callbacks) start in the next frame.
    void Update(float dt);

    // Starts running a tween (the tween:: functions do this for the tweens they make).
    void Add(std::shared_ptr<Tween> tween);

    // Tweens running stand-alone (not inside a sequence) that have not ended.
    size_t ActiveCount() const;
    // Of those, the ones playing towards an end (not paused, not looping forever): while
    // there are any, something on screen is in motion that the player waits for.
    size_t EndingCount() const;
    // Ends every tween, with `complete` jumping each to its end first. Returns how many.
    int KillAll(bool complete = false);
    // Ends every tween whose target is `target`, also those inside sequences. Returns how many.
    int Kill(const Object* target, bool complete = false);
    // Whether any tween (paused ones included) on `target` has not ended yet.
    bool IsTweening(const Object* target) const;

private:
    Engine& engine_;
    std::vector<std::shared_ptr<Tween>> active_;
};

}  // namespace eng
