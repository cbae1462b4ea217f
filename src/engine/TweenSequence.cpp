/*
 * Plays a time-sorted list of child tweens and callbacks as one tween. Tweens enter through Insert
 * and callbacks through InsertCallback, while intervals only stretch the length; this building
 * must come before the start, since CanChange refuses it afterwards. During playback Render turns
 * progress into a time on the timeline, and MoveTo steps the items lying between the old position
 * and the new one. position_ and shownLoop_ carry that state from one Render to the next.
 */
#include "engine/TweenSequence.h"

#include <algorithm>

#include "engine/Log.h"

namespace eng {

TweenSequence::TweenSequence(const Object* owner) : Tween(owner, 0.f, Ease::Linear) {}

// Refusing additions after the start also protects MoveTo: a callback it runs could otherwise
// insert into items_ while it is being walked.
bool TweenSequence::CanChange() const {
    if (started() || killed()) {
        log::Warning("Tween: a sequence cannot change once it has started; the change is ignored");
        return false;
    }
    return true;
}

// The walk up parent_ begins at this sequence, so both the sequence itself and one that encloses
// it are refused; either would make a cycle of owners and an endless recursion. A null tween is
// refused without a warning.
bool TweenSequence::Accepts(const TweenPtr& tween) const {
    if (!tween) return false;
    for (const Tween* s = this; s; s = s->parent_) {
        if (s == tween.get()) {
            log::Warning("Tween: a sequence cannot contain itself; the tween is ignored");
            return false;
        }
    }
    if (tween->parent_ || tween->started() || tween->killed()) {
        log::Warning("Tween: only a fresh tween can go into a sequence; the tween is ignored");
        return false;
    }
    return true;
}

// An item ending before the current end changes nothing. The base class holds the duration as a
// float, so it is set again from the double whenever the length may have changed.
void TweenSequence::Grow(double end) {
    length_ = std::max(length_, end);
    SetDuration(static_cast<float>(length_));
}

void TweenSequence::Place(Item item) {
    // Time order; items at the same time keep the order they were added in.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](double start, const Item& i) { return start < i.start; });
    const double end = item.start + item.length;
    items_.insert(at, std::move(item));
    Grow(end);
}

SequencePtr TweenSequence::Insert(float at, TweenPtr tween) {
    if (!CanChange() || !Accepts(tween)) return Self<TweenSequence>();
    if (tween->loops_ < 0) {
        log::Warning("Tween: a tween looping forever plays once inside a sequence");
        tween->loops_ = 1;
    }
    // From here on the manager skips this tween in its counts and drops it at the end of its next
    // update, and Accepts refuses to place it a second time.
    tween->parent_ = this;
    Item item;
    item.start = std::max(0.0, static_cast<double>(at));
    // The span is read once. Changing the tween's delay or loops afterwards does not move the end
    // of its item.
    item.length = tween->Span();
    item.tween = std::move(tween);
    lastPlaced_ = item.start;
    Place(std::move(item));
    return Self<TweenSequence>();
}

// With plain tweens of 0.5 and 0.3 seconds, the first gets start 0 and the second start 0.5, for a
// length of 0.8.
SequencePtr TweenSequence::Append(TweenPtr tween) { return Insert(static_cast<float>(length_), std::move(tween)); }

SequencePtr TweenSequence::Join(TweenPtr tween) {
    const double at = lastPlaced_;
    auto self = Insert(static_cast<float>(at), std::move(tween));
    // Insert has stored the start after a trip through float; restoring the double keeps a row of
    // joins on the same unrounded time.
    lastPlaced_ = at;
    return self;
}

SequencePtr TweenSequence::AppendInterval(float seconds) {
    if (!CanChange()) return Self<TweenSequence>();
    // Set before the length grows, so a Join lines up with the beginning of the interval. At
    // length 1, an interval of 0.5 makes the next Join start at 1 and the next Append at 1.5.
    lastPlaced_ = length_;
    Grow(length_ + std::max(0.f, seconds));
    return Self<TweenSequence>();
}

SequencePtr TweenSequence::PrependInterval(float seconds) {
    if (!CanChange()) return Self<TweenSequence>();
    const double shift = std::max(0.f, seconds);
    // Shifting every start by the same amount keeps the list sorted, so nothing has to be placed
    // anew.
    for (auto& item : items_) item.start += shift;
    lastPlaced_ += shift;
    Grow(length_ + shift);
    return Self<TweenSequence>();
}

// The item has length 0 but still stretches the sequence: at length 1, a callback at 2 makes the
// length 2. An empty callback takes up its place and is skipped in playback.
SequencePtr TweenSequence::InsertCallback(float at, std::function<void()> callback) {
    if (!CanChange()) return Self<TweenSequence>();
    Item item;
    item.start = std::max(0.0, static_cast<double>(at));
    item.callback = std::move(callback);
    lastPlaced_ = item.start;
    Place(std::move(item));
    return Self<TweenSequence>();
}

SequencePtr TweenSequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(static_cast<float>(length_), std::move(callback));
}

// The setters from here to Play do not ask CanChange, so the sequence itself does not refuse them
// after its start.
SequencePtr TweenSequence::SetEase(Ease ease) {
    Tween::SetEase(ease);
    return Self<TweenSequence>();
}
SequencePtr TweenSequence::SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return Self<TweenSequence>();
}
SequencePtr TweenSequence::SetLoops(int count, LoopType type) {
    Tween::SetLoops(count, type);
    return Self<TweenSequence>();
}
SequencePtr TweenSequence::OnStart(std::function<void()> callback) {
    Tween::OnStart(std::move(callback));
    return Self<TweenSequence>();
}
SequencePtr TweenSequence::OnUpdate(std::function<void()> callback) {
    Tween::OnUpdate(std::move(callback));
    return Self<TweenSequence>();
}
SequencePtr TweenSequence::OnStepComplete(std::function<void()> callback) {
    Tween::OnStepComplete(std::move(callback));
    return Self<TweenSequence>();
}
SequencePtr TweenSequence::OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return Self<TweenSequence>();
}
SequencePtr TweenSequence::OnKill(std::function<void()> callback) {
    Tween::OnKill(std::move(callback));
    return Self<TweenSequence>();
}
SequencePtr TweenSequence::Pause() {
    Tween::Pause();
    return Self<TweenSequence>();
}
SequencePtr TweenSequence::Play() {
    Tween::Play();
    return Self<TweenSequence>();
}

// Progress is clamped, so a curve that overshoots to 1.2 on a length of 2 still shows time 2. When
// the loop changes under Yoyo the position is kept, and the timeline turns round without a jump.
void TweenSequence::Render(double progress, int loop) {
    const bool silent = silentStep();
    const double time = std::clamp(progress, 0.0, 1.0) * length_;
    if (loop != shownLoop_) {
        if (loopType() != LoopType::Yoyo) {
            if (loop > shownLoop_) {
                // Next loop: every tween goes back to its start, latest first.
                for (size_t i = items_.size(); i-- > 0;) {
                    if (items_[i].tween) items_[i].tween->Rewind();
                }
                // Below zero, so that a callback at time 0 counts as passed again; MoveTo needs
                // the old position to be less than the start.
                position_ = -1.0;
            } else {
                // Played backwards into the previous loop (inside a yoyo parent): everything
                // jumps to its end, then plays back from there.
                for (auto& item : items_) {
                    if (item.tween) item.tween->Step(item.length, true);
                }
                position_ = length_;
            }
        }
        shownLoop_ = loop;
    }
    MoveTo(time, silent);
}

// The old position is excluded and the new one included, in both directions. A callback exactly at
// a turning point that was shown therefore does not run again on the way back.
void TweenSequence::MoveTo(double time, bool silent) {
    const double from = position_;
    position_ = time;
    if (time >= from) {
        for (size_t i = 0; i < items_.size(); ++i) {
            // A callback or a stepped tween may kill the sequence, so this is asked before each
            // item.
            if (killed()) return;
            Item& item = items_[i];
            if (item.tween) {
                // A step that passes the end still shows it. For start 1 and length 0.5, moving
                // from 0.9 to 2 steps the tween to 0.5; the next move, from 2, leaves it out.
                if (item.start <= time && from < item.start + item.length) {
                    item.tween->Step(std::min(time - item.start, item.length), silent);
                }
            } else if (from < item.start && item.start <= time && !silent && item.callback) {
                item.callback();
            }
        }
    } else {
        for (size_t i = items_.size(); i-- > 0;) {
            if (killed()) return;
            Item& item = items_[i];
            if (item.tween) {
                // Tweens that never started are left alone going backwards. Moving from 2 to 0.8
                // over start 1 steps the tween to 0, not to -0.2.
                if (item.start < from && time < item.start + item.length && item.tween->started()) {
                    item.tween->Step(std::max(time - item.start, 0.0), silent);
                }
            } else if (time <= item.start && item.start < from && !silent && item.callback) {
                item.callback();
            }
        }
    }
}

void TweenSequence::RewindValues() {
    for (size_t i = items_.size(); i-- > 0;) {
        if (items_[i].tween) items_[i].tween->Rewind();
    }
    position_ = -1.0;
    shownLoop_ = 0;
}

// A nested sequence that matches counts as one and is not searched further. Killed tweens stay in
// items_, so the times of the others do not change.
int TweenSequence::KillNested(const Object* target, bool complete) {
    int killed = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        // This copy keeps the tween alive while its kill runs.
        TweenPtr tween = items_[i].tween;
        if (!tween || tween->killed() || !tween->IsTargetAlive()) continue;
        if (tween->target() == target) {
            tween->Kill(complete);
            ++killed;
        } else {
            killed += tween->KillNested(target, complete);
        }
    }
    return killed;
}

bool TweenSequence::HasNestedTweening(const Object* target) const {
    for (const auto& item : items_) {
        const Tween* tween = item.tween.get();
        if (!tween || tween->killed() || !tween->IsTargetAlive()) continue;
        // A child that has played out stays in the list, so being there is not enough to count as
        // tweening.
        if (tween->target() == target && !tween->IsComplete()) return true;
        if (tween->HasNestedTweening(target)) return true;
    }
    return false;
}

void TweenSequence::ReleaseCallbacks() {
    Tween::ReleaseCallbacks();
    for (auto& item : items_) {
        // The children are released before the list is cleared, because a handle held elsewhere
        // may keep a child, and with it its callbacks, alive.
        if (item.tween) item.tween->ReleaseCallbacks();
    }
    items_.clear();
}

}  // namespace eng
