// A timeline of tweens, intervals and callbacks that plays as one tween (and can itself sit
// inside another sequence). Build it before it first runs; the tweens put into it leave the
// manager and are driven by the sequence from then on.
//
//   Append(t)           t starts when everything so far has ended
//   Join(t)             t starts with the last tween, callback or interval added
//   Insert(at, t)       t starts `at` seconds into the sequence
//   AppendInterval(s)   s seconds of nothing at the end
//   PrependInterval(s)  s seconds of nothing before everything
//   AppendCallback(f)   f runs when everything so far has ended
//   InsertCallback(at, f)
//
// A tween's own delay and loops count inside the sequence (a tween looping forever plays
// once there). Loops of a sequence: Restart and Incremental both put every tween back to its
// start before the next loop; Yoyo plays the timeline backwards every second loop, and its
// callbacks run when they are passed in either direction. The default curve of a sequence
// is Linear (the curve reshapes the sequence's own time).
#pragma once

#include <functional>
#include <vector>

#include "engine/Tween.h"

namespace eng {

class TweenSequence : public Tween {
public:
    // Made through tween::NewSequence, which also starts running it.
    explicit TweenSequence(const Object* owner);

    SequencePtr Append(TweenPtr tween);
    SequencePtr Join(TweenPtr tween);
    SequencePtr Insert(float at, TweenPtr tween);
    SequencePtr AppendInterval(float seconds);
    SequencePtr PrependInterval(float seconds);
    SequencePtr AppendCallback(std::function<void()> callback);
    SequencePtr InsertCallback(float at, std::function<void()> callback);

    // The settings of Tween, returning the sequence for further building.
    SequencePtr SetEase(Ease ease);
    SequencePtr SetDelay(float seconds);
    SequencePtr SetLoops(int count, LoopType type = LoopType::Restart);
    SequencePtr OnStart(std::function<void()> callback);
    SequencePtr OnUpdate(std::function<void()> callback);
    SequencePtr OnStepComplete(std::function<void()> callback);
    SequencePtr OnComplete(std::function<void()> callback);
    SequencePtr OnKill(std::function<void()> callback);
    SequencePtr Pause();
    SequencePtr Play();

    size_t ItemCount() const { return items_.size(); }

protected:
    void Render(double progress, int loop) override;
    void RewindValues() override;
    int KillNested(const Object* target, bool complete) override;
    bool HasNestedTweening(const Object* target) const override;
    void ReleaseCallbacks() override;

private:
    struct Item {
        double start = 0.0;
        double length = 0.0;
        TweenPtr tween;                  // a tween, or
        std::function<void()> callback;  // a callback
    };
    bool CanChange() const;
    bool Accepts(const TweenPtr& tween) const;
    void Place(Item item);
    void Grow(double end);
    // Moves the timeline from where it was to `time`, stepping the tweens it passes (in time
    // order going forwards, in reverse order going backwards) and running callbacks.
    void MoveTo(double time, bool silent);

    std::vector<Item> items_;
    double length_ = 0.0;
    double lastPlaced_ = 0.0;
    double position_ = -1.0;  // timeline position shown last; -1 before the first step
    int shownLoop_ = 0;
};

}  // namespace eng
