// Tweening. A tween changes a value over game time: an object's position, scale or
// rotation, a colour, a counter, anything with a getter and a setter. Game code makes tweens
// with the functions of `eng::tween` (engine/Tweens.h, included below) and tunes them through
// the handle they return:
//
//   tween::Scale(obj, 1.07f, 0.1f)->SetEase(Ease::OutBounce)->OnComplete([] { ... });
//   auto seq = tween::NewSequence(owner);
//   seq->Append(a)->Join(b)->AppendInterval(0.5f)->AppendCallback(f)->SetLoops(-1, LoopType::Yoyo);
//
// Every tween has a target object. When the target is destroyed the tween stops silently (no
// callback runs, the value is never touched again). Tweens advance on the frame's game time,
// so they stand still while the app is in the background.
//
// Timing rules:
// - The start value is read when the tween first runs after its delay (not when it is made);
//   `From` and `SetRelative` are the exceptions described at those methods.
// - A tween made before the manager's update in a frame (from a component's Update, say)
//   advances in that same frame. A tween made during the manager's update (from a tween
//   callback) starts in the next frame, with nothing elapsed yet.
// - A tween that reaches its end sets the exact end value, then calls OnUpdate,
//   OnStepComplete, OnComplete and finally OnKill.
#pragma once

#include <concepts>
#include <functional>
#include <memory>

#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {

// What happens between loops: start over, play backwards every second loop, or carry on
// from the end of the previous loop (each loop adds the change once more).
enum class LoopType { Restart, Yoyo, Incremental };

// The kinds of value a property tween changes.
template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vec3> ||
                     std::same_as<T, Color>;

class Tween;
class TweenSequence;
class TweenManager;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<TweenSequence>;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- Settings; each returns this tween, for chaining. ---
    TweenPtr SetEase(Ease ease);
    // Seconds to wait before the first loop; not repeated between loops.
    TweenPtr SetDelay(float seconds);
    // Number of loops (1 = play once; -1 = forever; 0 counts as 1).
    TweenPtr SetLoops(int count, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value instead of an absolute value.
    // Call it before `From`.
    TweenPtr SetRelative(bool relative = true);
    // Plays from the given value to the current one: the target jumps to the given value now
    // (start + given with SetRelative) and the tween ends at the value it had before.
    TweenPtr From();
    TweenPtr OnStart(std::function<void()> callback);       // first run after the delay
    TweenPtr OnUpdate(std::function<void()> callback);      // after every change of the value
    TweenPtr OnStepComplete(std::function<void()> callback);  // at the end of every loop
    TweenPtr OnComplete(std::function<void()> callback);    // at the end of the last loop
    TweenPtr OnKill(std::function<void()> callback);        // when the tween ends for any reason but a lost target
    // Pause and Play act on stand-alone tweens and sequences; a tween inside a sequence
    // follows its sequence.
    TweenPtr Pause();
    TweenPtr Play();

    // --- Control. ---
    // Stops the tween; with `complete` it first jumps to the end (running OnComplete).
    void Kill(bool complete = false);
    // Jumps to the end value and runs OnComplete; a stand-alone tween then ends. A tween
    // looping forever ends as its current loop would: Restart and Incremental at the end
    // of the current loop, Yoyo at the end of the current back-and-forth (its start value).
    void Complete();

    // --- State. ---
    // Not killed, not finished, and its target still alive.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    bool IsComplete() const { return completed_; }
    bool IsPaused() const { return paused_; }
    // Seconds played after the delay: in all loops so far, or in the current loop only.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all loops (infinite for endless loops). The delay is not included.
    float Duration(bool includeLoops = true) const;
    float Delay() const { return delay_; }
    int Loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    Ease ease() const { return ease_; }
    int CompletedLoops() const;
    // The target's address, for identity checks only: it may point at a destroyed object.
    const Object* target() const { return target_; }
    bool IsTargetAlive() const { return !hasTarget_ || !life_.expired(); }
    // True once the tween belongs to a sequence, which then drives it.
    bool IsNested() const { return parent_ != nullptr; }

protected:
    Tween(const Object* target, float duration, Ease ease);

    // First run after the delay: read the start values.
    virtual void Startup() {}
    // Show the eased progress (0 at the loop's start, 1 at its end; yoyo loops already
    // reversed) of loop number `loop`.
    virtual void Render(double progress, int loop) = 0;
    // Put the value back to the start of the first loop (a sequence restarting its loop).
    virtual void RewindValues() { RenderAt(0, 0.0); }
    // Jump to the given value now; see From.
    virtual void ApplyFrom() {}
    // Kill-by-target for the tweens inside a sequence.
    virtual int KillNested(const Object* /*target*/, bool /*complete*/) { return 0; }
    virtual bool HasNestedTweening(const Object* /*target*/) const { return false; }
    // Drops every callback and value accessor (after the tween has ended).
    virtual void ReleaseCallbacks();

    // Fluent return of this tween, cast to the caller's type.
    template <typename T>
    std::shared_ptr<T> Self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    void SetDuration(float seconds) { duration_ = seconds < 0.f ? 0.f : seconds; }
    bool relative() const { return relative_; }
    bool fromApplied() const { return fromApplied_; }
    bool killed() const { return killed_; }
    bool started() const { return started_; }
    // True while a step runs without callbacks (a sequence skipping over its tweens).
    bool silentStep() const { return silent_; }
    // Seconds of this tween including its delay and all its loops (one loop if endless).
    double Span() const;
    // Moves the tween to `elapsed` seconds (delay included). Handles callbacks, loops and
    // requests to complete or kill made by those callbacks. Returns true at the end.
    bool Step(double elapsed, bool silent);
    // Back to the start of its first loop, without callbacks.
    void Rewind();

private:
    friend class TweenManager;
    friend class TweenSequence;

    bool Goto(double elapsed, bool silent);
    void RenderAt(int loop, double timeInLoop);
    void FinishEndless();
    void MarkKilled();
    void RunRequests();
    // One frame of the manager: advance by dt; a finished stand-alone tween ends.
    void Advance(float dt);

    const Object* target_ = nullptr;
    std::weak_ptr<void> life_;
    bool hasTarget_ = false;
    TweenSequence* parent_ = nullptr;

    float duration_ = 0.f;
    float delay_ = 0.f;
    int loops_ = 1;  // -1: endless
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    bool relative_ = false;
    bool fromApplied_ = false;

    double elapsed_ = 0.0;  // seconds since the tween began, delay included
    int loop_ = 0;          // loop being played
    bool started_ = false;
    bool completed_ = false;
    bool paused_ = false;
    bool killed_ = false;
    bool silent_ = false;
    bool busy_ = false;  // inside Step: requests from callbacks wait until it returns
    bool completeRequested_ = false;
    bool killRequested_ = false;

    std::function<void()> onStart_;
    std::function<void()> onUpdate_;
    std::function<void()> onStepComplete_;
    std::function<void()> onComplete_;
    std::function<void()> onKill_;
};

}  // namespace eng

#include "engine/TweenManager.h"
#include "engine/TweenSequence.h"
#include "engine/Tweens.h"
