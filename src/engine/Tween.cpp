/*
 * Drives one value through delay, loops, easing and callbacks, while subclasses read and write the
 * value itself through Startup, Render and ApplyFrom. Each frame Advance adds the frame time and
 * calls Step, which guards against re-entry and lets Goto turn an absolute time into a loop number
 * and a position for RenderAt. Because the time is absolute, a sequence can also move a tween
 * backwards or skip ahead silently. Callbacks may complete or kill the tween that is running them,
 * so Goto checks killed_ after each one. Nothing here clears killed_ once it is set.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {
// Frame times add up in floats; an end reached within this margin counts as reached, so that
// stepping exactly a tween's duration always finishes it (the scheduler uses the same margin).
constexpr double kEndMargin = 1e-5;
}  // namespace

// The weak life token reveals a destroyed target without keeping it alive. hasTarget_ is stored
// apart because an empty token also reads as expired, which would make a tween without a target
// look dead.
Tween::Tween(const Object* target, float duration, Ease ease) : target_(target), ease_(ease) {
    if (target) {
        life_ = target->LifeToken();
        hasTarget_ = true;
    }
    SetDuration(duration);
}

TweenPtr Tween::SetEase(Ease ease) {
    ease_ = ease;
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    if (!started_) delay_ = seconds > 0.f ? seconds : 0.f;
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int count, LoopType type) {
    if (!started_) {
        // Any negative count becomes -1, the one value that means endless, and 0 becomes 1.
        loops_ = count < 0 ? -1 : std::max(count, 1);
        loopType_ = type;
    }
    return shared_from_this();
}

TweenPtr Tween::SetRelative(bool relative) {
    if (!started_ && !fromApplied_) relative_ = relative;
    return shared_from_this();
}

TweenPtr Tween::From() {
    // Works once and only before the first run. Setting fromApplied_ also freezes SetRelative,
    // since the jump has already used that setting.
    if (!started_ && !fromApplied_ && !killed_ && IsTargetAlive()) {
        ApplyFrom();
        fromApplied_ = true;
    }
    return shared_from_this();
}

TweenPtr Tween::OnStart(std::function<void()> callback) {
    onStart_ = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnStepComplete(std::function<void()> callback) {
    onStepComplete_ = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnKill(std::function<void()> callback) {
    onKill_ = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::Pause() {
    paused_ = true;
    return shared_from_this();
}

TweenPtr Tween::Play() {
    paused_ = false;
    return shared_from_this();
}

// A finished tween inside a sequence still counts as active, because the sequence may rewind it
// and play it again.
bool Tween::IsActive() const { return !killed_ && IsTargetAlive() && !(completed_ && !parent_); }

bool Tween::IsPlaying() const { return IsActive() && !paused_; }

float Tween::Elapsed(bool includeLoops) const {
    double played = std::max(0.0, elapsed_ - static_cast<double>(delay_));
    if (loops_ > 0) played = std::min(played, static_cast<double>(duration_) * loops_);
    if (!includeLoops && duration_ > 0.f) {
        // With a delay of 1, a duration of 2 and 3 loops, elapsed_ 6 gives 5 seconds played; loop_
        // is 2, so the current loop has played 5 - 4 = 1. At the very end this gives a full loop,
        // not 0.
        played -= static_cast<double>(duration_) * std::min(loop_, loops_ > 0 ? loops_ - 1 : loop_);
    }
    return static_cast<float>(played);
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return duration_;
    if (loops_ < 0) return duration_ > 0.f ? std::numeric_limits<float>::infinity() : 0.f;
    return duration_ * static_cast<float>(loops_);
}

// loop_ stays on the last loop's index at the end: after 3 loops it is 2, so the result is 3. An
// endless tween completed during loop 4 reports 5, since loops_ is -1.
int Tween::CompletedLoops() const { return completed_ ? std::max(loops_, loop_ + 1) : loop_; }

double Tween::Span() const {
    const int loops = loops_ > 0 ? loops_ : 1;
    return static_cast<double>(delay_) + static_cast<double>(duration_) * loops;
}

void Tween::ReleaseCallbacks() {
    onStart_ = nullptr;
    onUpdate_ = nullptr;
    onStepComplete_ = nullptr;
    onComplete_ = nullptr;
    onKill_ = nullptr;
}

void Tween::RenderAt(int loop, double timeInLoop) {
    // A zero duration has no position to divide, so it shows the loop's end: progress 1, or 0
    // after the reversal below when the last Yoyo loop is odd.
    double t = duration_ > 0.f ? std::clamp(timeInLoop / static_cast<double>(duration_), 0.0, 1.0) : 1.0;
    if (loopType_ == LoopType::Yoyo && (loop % 2) == 1) t = 1.0 - t;
    // Linear keeps the full precision of the elapsed time (sequences place tweens by it).
    Render(ease_ == Ease::Linear ? t : static_cast<double>(Evaluate(ease_, static_cast<float>(t))), loop);
}

bool Tween::Goto(double elapsed, bool silent) {
    if (killed_) return false;
    // Kept in a member so that Render can tell, through silentStep, that callbacks are off.
    silent_ = silent;
    elapsed_ = std::max(elapsed, 0.0);
    if (elapsed_ < delay_) {
        // Inside the delay. A tween that already ran (a sequence playing backwards or
        // restarting) shows its start value there.
        if (started_) {
            loop_ = 0;
            completed_ = false;
            RenderAt(0, 0.0);
        }
        return false;
    }
    if (!started_) {
        started_ = true;
        Startup();
        if (!silent && onStart_) onStart_();
        if (killed_) return false;
    }

    const double local = elapsed_ - delay_;
    const double loopLength = duration_;
    bool end = false;
    int loop = 0;
    double inLoop = 0.0;
    if (loopLength <= 0.0) {
        end = true;  // nothing to play: the end at once, even when looping forever
        loop = loops_ > 0 ? loops_ - 1 : 0;
    } else if (loops_ > 0 && local + kEndMargin >= loopLength * loops_) {
        end = true;
        loop = loops_ - 1;
        inLoop = loopLength;
    } else {
        loop = static_cast<int>(std::floor(local / loopLength));
        if (loops_ > 0) loop = std::min(loop, loops_ - 1);
        inLoop = std::clamp(local - loop * loopLength, 0.0, loopLength);
    }

    // Loops passed since the last step: each one ends properly before the next begins.
    while (loop_ < loop) {
        // With 1-second loops, a step from 0.5 to 2.25 shows the ends of loops 0 and 1, with
        // OnStepComplete after each, and then loop 2 at 0.25.
        RenderAt(loop_, loopLength);
        if (killed_) return false;
        if (!silent && onStepComplete_) {
            onStepComplete_();
            if (killed_) return false;
        }
        ++loop_;
    }
    if (loop < loop_) {
        loop_ = loop;  // played backwards inside a sequence
    }
    // Moving back from the end clears the flag, so reaching the end again runs the completion
    // callbacks again.
    if (!end) completed_ = false;

    RenderAt(loop, inLoop);
    if (killed_) return false;
    if (!silent && onUpdate_) {
        onUpdate_();
        if (killed_) return false;
    }
    if (end && !completed_) {
        // Set before the callbacks, so a Complete call made from one of them returns at once
        // instead of finishing the tween twice.
        completed_ = true;
        if (!silent && onStepComplete_) {
            onStepComplete_();
            if (killed_) return false;
        }
        if (!silent && onComplete_) {
            auto callback = onComplete_;  // a copy: the callback may replace itself
            callback();
        }
        return !killed_;
    }
    return end;
}

bool Tween::Step(double elapsed, bool silent) {
    if (killed_) return false;
    if (!IsTargetAlive()) {
        killed_ = true;  // the target is gone: stop without a word
        return false;
    }
    if (busy_) return false;  // a callback stepping its own tween again: ignored
    busy_ = true;
    const bool end = Goto(elapsed, silent);
    busy_ = false;
    RunRequests();
    return end;
}

// Completion goes first, so that Kill(true) from a callback still reaches the end value and
// OnComplete before the tween dies.
void Tween::RunRequests() {
    if (completeRequested_) {
        completeRequested_ = false;
        Complete();
    }
    if (killRequested_) {
        killRequested_ = false;
        if (!killed_) MarkKilled();
    }
}

void Tween::Rewind() {
    if (!started_ || killed_ || !IsTargetAlive()) return;
    elapsed_ = 0.0;
    loop_ = 0;
    completed_ = false;
    RewindValues();
}

void Tween::Advance(float dt) {
    if (killed_ || paused_ || parent_) return;
    const bool end = Step(elapsed_ + static_cast<double>(std::max(dt, 0.f)), false);
    // A callback may already have killed the tween during the step; the check keeps OnKill from
    // running twice.
    if (end && !killed_) MarkKilled();
}

void Tween::FinishEndless() {
    silent_ = false;
    // The current loop (Yoyo: the current pair of loops) plays out to its end at once.
    int last = loop_;
    // Odd Yoyo loops end at the start value. Completing in loop 2 therefore plays out loops 2 and
    // 3, while completing in loop 3 ends there.
    if (loopType_ == LoopType::Yoyo && (last % 2) == 0) ++last;
    while (loop_ < last) {
        RenderAt(loop_, duration_);
        if (killed_) return;
        if (onStepComplete_) {
            onStepComplete_();
            if (killed_) return;
        }
        ++loop_;
    }
    RenderAt(last, duration_);
    if (killed_) return;
    if (onUpdate_) {
        onUpdate_();
        if (killed_) return;
    }
    completed_ = true;
    if (onStepComplete_) {
        onStepComplete_();
        if (killed_) return;
    }
    if (onComplete_) {
        auto callback = onComplete_;
        callback();
    }
}

void Tween::Complete() {
    if (killed_ || completed_) return;
    if (!IsTargetAlive()) {
        killed_ = true;
        return;
    }
    if (busy_) {
        completeRequested_ = true;  // finish once the running step returns
        return;
    }
    busy_ = true;
    if (loops_ < 0 && duration_ > 0.f) {
        // Going exactly to the delay is enough to run Startup and OnStart, because only times
        // below it count as waiting.
        if (!started_) Goto(delay_, false);
        if (!killed_) FinishEndless();
    } else {
        // Span covers the delay and all loops, so Goto lands on the end and runs the usual
        // callbacks.
        Goto(Span(), false);
    }
    busy_ = false;
    if (!parent_ && !killed_ && completed_) MarkKilled();
    RunRequests();
}

// Without `complete` the kill takes effect at once, even inside a callback, and the running Goto
// stops at its next killed_ check. With it, a busy tween only records both requests for
// RunRequests.
void Tween::Kill(bool complete) {
    if (killed_) return;
    if (!IsTargetAlive()) {
        killed_ = true;
        return;
    }
    if (complete) {
        if (busy_) {
            completeRequested_ = true;
            killRequested_ = true;
            return;
        }
        Complete();
        // A stand-alone tween has already been killed by Complete. One in a sequence, or one
        // already completed, still needs the call below.
        if (killed_) return;
    }
    MarkKilled();
}

void Tween::MarkKilled() {
    killed_ = true;
    if (onKill_) {
        // Run a copy: the callback may drop this tween's callbacks.
        auto callback = onKill_;
        callback();
    }
}

}  // namespace eng
