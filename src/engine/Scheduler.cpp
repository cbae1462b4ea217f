/*
 * Plays chains of timed steps and single calls at the end of a frame. Run takes a Sequence as far
 * as its first unfinished wait; the rest is kept in running_, or in added_ during an update, and
 * Update moves it on by dt. Cancelling a handle or losing the owner changes only what Alive
 * answers, and the entry is dropped when the scheduler next reaches it. End-of-frame calls have a
 * list of their own, which RunEndOfFrame empties.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Engine.h"

namespace eng {

void TimerHandle::Cancel() {
    // Only sets the flag shared with the entry, so it can be called from inside a running step.
    if (cancelled_) *cancelled_ = true;
}

bool TimerHandle::IsRunning() const {
    // The scheduler holds the only other reference while the entry is alive.
    return cancelled_ && !*cancelled_ && cancelled_.use_count() > 1;
}

Sequence::Sequence(const Object* owner) {
    if (owner) {
        owner_ = owner->LifeToken();
        // Keeps "never had an owner" apart from "owner is gone"; Alive looks at the token only
        // when this is set.
        hasOwner_ = true;
    }
}

Sequence& Sequence::Wait(float seconds) {
    Step s;
    s.kind = Step::Kind::Wait;
    s.seconds = seconds;
    steps_.push_back(std::move(s));
    return *this;
}

Sequence& Sequence::WaitFrames(int frames) {
    Step s;
    s.kind = Step::Kind::Frames;
    s.frames = frames;
    steps_.push_back(std::move(s));
    return *this;
}

Sequence& Sequence::WaitUntil(std::function<bool()> condition) {
    Step s;
    s.kind = Step::Kind::Until;
    s.condition = std::move(condition);
    steps_.push_back(std::move(s));
    return *this;
}

Sequence& Sequence::Then(std::function<void()> action) {
    Step s;
    s.kind = Step::Kind::Action;
    s.action = std::move(action);
    steps_.push_back(std::move(s));
    return *this;
}

// Moves the steps out, so build a new Sequence for each run.
TimerHandle Sequence::Start(Engine& engine) { return engine.scheduler().Run(std::move(*this)); }

TimerHandle Scheduler::ExecuteAfter(const Object* owner, float wait, std::function<void()> callback) {
    Sequence seq(owner);
    // A wait of 0 is already over in Run, so the callback then runs before ExecuteAfter returns.
    seq.Wait(wait).Then([cb = std::move(callback)] {
        if (cb) cb();
    });
    return Run(std::move(seq));
}

TimerHandle Scheduler::AtEndOfFrame(const Object* owner, std::function<void()> callback) {
    Running r;
    if (owner) {
        r.owner = owner->LifeToken();
        r.hasOwner = true;
    }
    r.cancelled = std::make_shared<bool>(false);
    Sequence::Step step;
    step.kind = Sequence::Step::Kind::Action;
    step.action = std::move(callback);
    r.steps.push_back(std::move(step));
    TimerHandle handle(r.cancelled);
    endOfFrame_.push_back(std::move(r));
    return handle;
}

TimerHandle Scheduler::Run(Sequence sequence) {
    auto r = std::make_unique<Running>();
    r->owner = sequence.owner_;
    r->hasOwner = sequence.hasOwner_;
    r->cancelled = std::make_shared<bool>(false);
    r->steps = std::move(sequence.steps_);
    TimerHandle handle(r->cancelled);
    // Steps before the first wait run now, as a coroutine's first slice would.
    if (Advance(*r, 0.f)) return handle;
    // Update is walking running_ and a step may call Run, so the list must not grow until the walk
    // is over. The new entry gets its first dt in the next Update.
    if (updating_) {
        added_.push_back(std::move(r));
    } else {
        running_.push_back(std::move(r));
    }
    return handle;
}

bool Scheduler::Alive(const Running& r) const {
    if (*r.cancelled) return false;
    return !r.hasOwner || !r.owner.expired();
}

bool Scheduler::Advance(Running& r, float dt) {
    float budget = dt;
    while (r.next < r.steps.size()) {
        // Tested before each step, so an action that cancels its own handle or destroys the owner
        // stops the steps after it.
        if (!Alive(r)) return true;
        auto& step = r.steps[r.next];
        switch (step.kind) {
            case Sequence::Step::Kind::Action:
                ++r.next;
                if (step.action) step.action();
                continue;
            case Sequence::Step::Kind::Wait: {
                // Time left over from a finished wait carries into the next one, so that a
                // chain of waits adds up exactly whatever the frame length.
                const double need = static_cast<double>(step.seconds) - r.waited;
                // The small tolerance keeps rounding from costing an extra frame. With waits of
                // 0.1 and 0.1 and a dt of 0.15, the first leaves 0.05, which is stored in waited,
                // and the second needs 0.05 more next time. The max keeps a negative wait from
                // adding time to the budget.
                if (budget + 1e-5 >= need) {
                    budget -= static_cast<float>(std::max(need, 0.0));
                    r.waited = 0.0;
                    ++r.next;
                    continue;
                }
                r.waited += static_cast<double>(budget);
                return false;
            }
            case Sequence::Step::Kind::Frames:
                // Run passes a dt of 0, so the starting call does not count as a frame.
                // WaitFrames(2) then ends in the second Update with a dt above 0.
                if (budget <= 0.f && r.framesWaited == 0 && dt == 0.f) return false;
                if (++r.framesWaited >= step.frames) {
                    r.framesWaited = 0;
                    ++r.next;
                    // Time from this frame is not credited to a wait that follows a frame wait.
                    budget = 0.f;
                    continue;
                }
                return false;
            case Sequence::Step::Kind::Until:
                // Polled once per Advance, starting with the one in Run; an empty condition passes
                // at once.
                if (step.condition && !step.condition()) return false;
                ++r.next;
                continue;
        }
    }
    return true;
}

void Scheduler::Update(float dt) {
    updating_ = true;
    for (size_t i = 0; i < running_.size(); ++i) {
        Running& r = *running_[i];
        // Advance can stop early on a dead entry with next still inside the list, so both cases
        // get the same mark, one past the normal end, for the erase below.
        if (!Alive(r) || Advance(r, dt)) r.next = r.steps.size() + 1;  // mark finished
    }
    std::erase_if(running_, [](const auto& r) { return r->next > r->steps.size(); });
    updating_ = false;
    for (auto& r : added_) running_.push_back(std::move(r));
    added_.clear();
}

void Scheduler::RunEndOfFrame() {
    // Calls queued by end-of-frame calls run in this same pass.
    while (!endOfFrame_.empty()) {
        // The list is moved out first because a callback may add to endOfFrame_ while the batch is
        // being walked.
        auto batch = std::move(endOfFrame_);
        endOfFrame_.clear();
        for (auto& r : batch) {
            if (!Alive(r)) continue;
            // AtEndOfFrame stores exactly one step, so index 0 exists.
            if (r.steps[0].action) r.steps[0].action();
        }
    }
}

size_t Scheduler::PendingCount() const {
    size_t n = endOfFrame_.size() + added_.size();
    // Dead entries stay in running_ until the next Update and are left out of the count.
    for (const auto& r : running_) n += Alive(*r) ? 1 : 0;
    return n;
}

void Scheduler::CancelAll() {
    // Entries are flagged, not erased, so a step may call this while Update is walking the list.
    for (auto& r : running_) *r->cancelled = true;
    for (auto& r : added_) *r->cancelled = true;
    for (auto& r : endOfFrame_) *r.cancelled = true;
}

}  // namespace eng
