// One-shot timers, end-of-frame calls and timed sequences. Each belongs to an owner object
// and silently ends when that object is destroyed.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Object.h"

namespace eng {

class Engine;

// Handle to a scheduled timer or sequence; `Cancel` stops it. Copies share the same entry.
class TimerHandle {
public:
    TimerHandle() = default;
    void Cancel();
    bool IsRunning() const;

private:
    friend class Scheduler;
    friend class Sequence;
    explicit TimerHandle(std::shared_ptr<bool> cancelled) : cancelled_(std::move(cancelled)) {}
    std::shared_ptr<bool> cancelled_;
};

// A timed sequence of steps, built and then started:
//   Sequence(owner).Wait(0.5f).Then([]{...}).WaitUntil([]{ return ready; }).Then(...).Start(engine);
// Steps run in order; a `Then` step runs in the same frame as the wait that ends before it.
class Sequence {
public:
    explicit Sequence(const Object* owner);
    Sequence& Wait(float seconds);
    Sequence& WaitFrames(int frames);
    Sequence& WaitUntil(std::function<bool()> condition);
    Sequence& Then(std::function<void()> action);
    // Starts it on the engine's scheduler; the steps before the first wait run at once.
    TimerHandle Start(Engine& engine);

private:
    friend class Scheduler;
    struct Step {
        enum class Kind { Wait, Frames, Until, Action } kind = Kind::Action;
        float seconds = 0.f;
        int frames = 0;
        std::function<bool()> condition;
        std::function<void()> action;
    };
    std::weak_ptr<void> owner_;
    bool hasOwner_ = false;
    std::vector<Step> steps_;
};

class Scheduler {
public:
    explicit Scheduler(Engine& engine) : engine_(engine) {}

    // After `wait` seconds of game time, call `callback` (if set) unless `owner` is gone.
    // A null owner means the timer lives as long as the engine.
    TimerHandle ExecuteAfter(const Object* owner, float wait, std::function<void()> callback);
    // Call `callback` at the end of the current frame (after every Update and tween).
    TimerHandle AtEndOfFrame(const Object* owner, std::function<void()> callback);
    TimerHandle Run(Sequence sequence);

    // Advances timers and sequences by the frame's delta time.
    void Update(float dt);
    // Runs the end-of-frame calls queued so far (and any they queue in turn).
    void RunEndOfFrame();

    size_t PendingCount() const;
    void CancelAll();

private:
    struct Running {
        std::weak_ptr<void> owner;
        bool hasOwner = false;
        std::shared_ptr<bool> cancelled;
        std::vector<Sequence::Step> steps;
        size_t next = 0;
        double waited = 0.0;
        int framesWaited = 0;
    };
    bool Alive(const Running& r) const;
    // Advances one sequence; returns true when it has finished.
    bool Advance(Running& r, float dt);

    Engine& engine_;
    std::vector<std::unique_ptr<Running>> running_;
    std::vector<std::unique_ptr<Running>> added_;
    std::vector<Running> endOfFrame_;
    bool updating_ = false;
};

}  // namespace eng
