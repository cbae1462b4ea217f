/*
 * Checks tween sequences: how items are placed on a shared timeline, and how loops, nesting,
 * killing and refused items change what plays. The fixture owns an engine and three objects;
 * callbacks record names with game times, and object positions show how far each tween has got.
 * Tests build a sequence before the first frame, then advance the engine to chosen moments and
 * compare with times worked out by hand. Building has to come first, because a sequence that has
 * started takes no more items.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Tween.h"

namespace {

using namespace eng;

class SequenceTest : public ::testing::Test {
protected:
    // Records what happened at which game time.
    void Mark(const std::string& what) { events.emplace_back(what, engine.time().time); }
    // Gives the first time recorded under a name, or -1 if there is none. Game times here are not
    // negative, so a result below zero means "has not happened yet".
    double TimeOf(const std::string& what) const {
        for (const auto& [name, time] : events) {
            if (name == what) return time;
        }
        return -1.0;
    }
    // Linear easing makes x proportional to elapsed time. With objects at 0 and a target of 1, x
    // is simply the fraction of the duration played.
    TweenPtr Linear(GameObject* o, float x, float duration) {
        return tween::MoveX(o, x, duration)->SetEase(Ease::Linear);
    }

    Engine engine;
    GameObject* a = engine.scene().CreateObject("a");
    GameObject* b = engine.scene().CreateObject("b");
    GameObject* c = engine.scene().CreateObject("c");
    std::vector<std::pair<std::string, double>> events;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
    auto seq = tween::NewSequence(a);
    // The timeline: a runs 0 to 0.2 s, b joins it from 0 to 0.1, c is inserted at 0.5 and ends at
    // 0.6, and the interval moves the end to 0.9, where the callback lands. The two inserted
    // callbacks, at 0.3 and 0, do not move the end. Three tweens and three callbacks make six
    // items; the interval only adds time.
    seq->Append(Linear(a, 1.f, 0.2f)->OnStart([&] { Mark("a"); }))
        ->Join(Linear(b, 1.f, 0.1f)->OnStart([&] { Mark("b"); }))
        ->Insert(0.5f, Linear(c, 1.f, 0.1f)->OnStart([&] { Mark("c"); })->OnComplete([&] { Mark("c done"); }))
        ->AppendInterval(0.3f)
        ->AppendCallback([&] { Mark("callback"); })
        ->InsertCallback(0.3f, [&] { Mark("inserted"); })
        ->InsertCallback(0.f, [&] { Mark("first"); })
        ->OnComplete([&] { Mark("done"); });
    EXPECT_NEAR(seq->Duration(), 0.9f, 1e-6f);
    EXPECT_EQ(seq->ItemCount(), 6u);
    EXPECT_EQ(engine.tweens().ActiveCount(), 1u);  // the tweens inside belong to the sequence

    const double frame = 1.0 / 60.0;
    engine.Step(1.f / 60);
    EXPECT_NEAR(TimeOf("first"), frame, 1e-6);
    EXPECT_NEAR(TimeOf("a"), frame, 1e-6);
    EXPECT_NEAR(TimeOf("b"), frame, 1e-6);
    // One frame has already been played, so this lands on 0.1 s: b is just done and a is half way.
    engine.Advance(0.1 - frame);
    EXPECT_EQ(b->localPosition().x, 1.f);
    EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-4f);
    engine.Advance(0.1);
    EXPECT_EQ(a->localPosition().x, 1.f);
    engine.Advance(0.8);

    // Each happens on the first frame at or after its time.
    EXPECT_NEAR(TimeOf("inserted"), 0.3, frame + 1e-6);
    EXPECT_NEAR(TimeOf("c"), 0.5, frame + 1e-6);
    EXPECT_NEAR(TimeOf("c done"), 0.6, frame + 1e-6);
    EXPECT_NEAR(TimeOf("callback"), 0.9, frame + 1e-6);
    // The callback sits at the very end of the timeline, so completion falls on the same frame.
    EXPECT_NEAR(TimeOf("done"), TimeOf("callback"), 1e-9);
    EXPECT_GE(TimeOf("inserted"), 0.3 - 1e-5);
    EXPECT_GE(TimeOf("callback"), 0.9 - 1e-5);
    EXPECT_EQ(c->localPosition().x, 1.f);
    // Three starts, "c done", three sequence callbacks and "done", each recorded once.
    EXPECT_EQ(events.size(), 8u);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(SequenceTest, PrependIntervalDelayAndNestedTweenSettings) {
    auto seq = tween::NewSequence(nullptr);
    // The inner tween's own delay and loops count inside the sequence: 0.1 + 2 x 0.2.
    seq->Append(Linear(a, 1.f, 0.2f)->SetDelay(0.1f)->SetLoops(2, LoopType::Yoyo))
        ->AppendCallback([&] { Mark("end"); })
        ->PrependInterval(0.25f)
        ->SetDelay(0.25f);
    // The prepended 0.25 s plus the inner 0.5 s. The sequence's own delay is not part of its
    // duration.
    EXPECT_NEAR(seq->Duration(), 0.75f, 1e-6f);
    // The inner tween plays from 0.25 + 0.25 + 0.1 = 0.6 s on.
    engine.Advance(0.6);
    EXPECT_NEAR(a->localPosition().x, 0.f, 1e-4f);
    // Now at 0.7 s, 0.1 s into the first 0.2 s swing.
    engine.Advance(0.1);
    EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-3f);
    engine.Advance(0.2);  // the back swing, half way
    EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-3f);
    EXPECT_LT(TimeOf("end"), 0.0);
    engine.Advance(0.1);
    EXPECT_EQ(a->localPosition().x, 0.f);
    // The sequence's 0.25 s delay plus its 0.75 s duration puts the end at 1.0 s, give or take a
    // frame.
    EXPECT_NEAR(TimeOf("end"), 1.0, 1.0 / 60 + 1e-6);
}

TEST_F(SequenceTest, RestartLoopsRewindAndCompleteAfterTheLastLoop) {
    int steps = 0;
    int callbacks = 0;
    int completes = 0;
    auto seq = tween::NewSequence(a);
    seq->Append(Linear(a, 1.f, 0.5f))
        ->Append(Linear(b, 1.f, 0.5f))
        ->InsertCallback(0.f, [&] { ++callbacks; })
        ->SetLoops(3, LoopType::Restart)
        ->OnStepComplete([&] { ++steps; })
        ->OnComplete([&] { ++completes; });
    engine.Advance(1.25);  // a quarter into the second loop: b is back at its start, a moving
    EXPECT_EQ(steps, 1);
    // The callback at time 0 belongs to every loop, so it has run at the start of the first and
    // again at the start of the second.
    EXPECT_EQ(callbacks, 2);
    EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-3f);
    EXPECT_EQ(b->localPosition().x, 0.f);
    EXPECT_EQ(completes, 0);
    // Reaches 3.0 s, the end of the third 1 s loop. The last loop is not rewound, so both objects
    // stay at 1.
    engine.Advance(1.75);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(a->localPosition().x, 1.f);
    EXPECT_EQ(b->localPosition().x, 1.f);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(SequenceTest, YoyoPlaysBackwardsForever) {
    std::vector<std::string> calls;
    auto seq = tween::NewSequence(a);
    seq->Append(Linear(a, 1.f, 0.5f))
        ->AppendCallback([&] { calls.push_back("middle"); })
        ->Append(Linear(b, 1.f, 0.5f))
        ->SetLoops(-1, LoopType::Yoyo);
    engine.Advance(1.0);
    EXPECT_EQ(a->localPosition().x, 1.f);
    EXPECT_EQ(b->localPosition().x, 1.f);
    engine.Advance(0.75);  // backwards: b is done going back, a half way back
    EXPECT_EQ(b->localPosition().x, 0.f);
    EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-3f);
    EXPECT_EQ(calls.size(), 2u);  // passed once in each direction
    engine.Advance(0.25);
    EXPECT_EQ(a->localPosition().x, 0.f);
    // Now at 12 s, so twelve 1 s passes have been played. Each crosses the callback once at its
    // middle, forwards or backwards, which gives twelve calls.
    engine.Advance(10.0);
    EXPECT_TRUE(seq->IsPlaying());
    EXPECT_EQ(calls.size(), 12u);
    seq->Kill();
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(SequenceTest, NestedSequencesAndCompleteOnKill) {
    int innerDone = 0;
    auto inner = tween::NewSequence(b);
    // One inner loop lasts 0.2 s, and its two loops fill 0.4 s of the outer timeline, from 0.2 to
    // 0.6 s. Hence the outer duration of 0.2 + 0.4 + 0.2 = 0.8 s.
    inner->Append(Linear(b, 1.f, 0.2f))->AppendCallback([&] { ++innerDone; })->SetLoops(2);
    auto outer = tween::NewSequence(a);
    outer->Append(Linear(a, 1.f, 0.2f))->Append(inner)->Append(Linear(c, 1.f, 0.2f));
    EXPECT_TRUE(inner->IsNested());
    EXPECT_NEAR(outer->Duration(), 0.8f, 1e-6f);
    // 0.3 s into the inner sequence: one loop done, the second half way, so b is at 0.5 and the
    // inner callback has run once.
    engine.Advance(0.5);  // inside the inner sequence's second loop
    EXPECT_EQ(innerDone, 1);
    EXPECT_NEAR(b->localPosition().x, 0.5f, 1e-3f);
    EXPECT_EQ(c->localPosition().x, 0.f);

    // Killing with complete plays everything left to its end at once, callbacks included.
    int outerDone = 0;
    outer->OnComplete([&] { ++outerDone; });
    outer->Kill(true);
    EXPECT_EQ(innerDone, 2);
    EXPECT_EQ(outerDone, 1);
    EXPECT_EQ(b->localPosition().x, 1.f);
    EXPECT_EQ(c->localPosition().x, 1.f);
    engine.Advance(0.5);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(SequenceTest, CallbacksInsideMayKillTheSequenceOrItsTweens) {
    // b joins the callback before it (at 0.2 s); the second callback runs at 0.4 s.
    auto seq = tween::NewSequence(a);
    // An item joins whatever was appended last, even a callback with no length. So a runs 0 to 0.2
    // s, b would run 0.2 to 0.4, and c 0.4 to 0.6.
    seq->Append(Linear(a, 1.f, 0.2f))
        ->AppendCallback([&] { tween::Kill(b); })
        ->Join(Linear(b, 1.f, 0.2f))
        ->AppendCallback([&] { tween::Kill(a, true); })
        ->Append(Linear(c, 1.f, 0.2f));
    EXPECT_NEAR(seq->Duration(), 0.6f, 1e-6f);
    engine.Advance(0.45);
    EXPECT_EQ(b->localPosition().x, 0.f);  // killed before it ever ran
    EXPECT_EQ(a->localPosition().x, 1.f);
    // Kill(a, true) completed the sequence: c jumped to its end.
    EXPECT_EQ(c->localPosition().x, 1.f);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(SequenceTest, BuildingRulesAreEnforced) {
    auto running = Linear(b, 1.f, 1.f);
    engine.Step(1.f / 60);  // `running` has started
    auto seq = tween::NewSequence(a);
    // A tween that has started, a null pointer and the sequence itself are all refused without an
    // error. Append still returns the sequence, so the chain goes on and the item count stays 0.
    seq->Append(running)->Append(nullptr)->Append(seq);
    EXPECT_EQ(seq->ItemCount(), 0u);
    EXPECT_FALSE(running->IsNested());

    auto inner = tween::NewSequence(a);
    seq->Append(inner);
    inner->Append(seq);  // would contain itself
    EXPECT_EQ(inner->ItemCount(), 0u);

    auto forever = Linear(c, 1.f, 0.5f)->SetLoops(-1);
    seq->Append(forever);  // plays once inside
    // The empty inner sequence adds no time, and the endless tween counts as a single 0.5 s pass;
    // endless loops would leave the sequence without an end.
    EXPECT_NEAR(seq->Duration(), 0.5f, 1e-6f);

    engine.Step(1.f / 60);
    seq->AppendInterval(1.f);  // too late: it has started
    EXPECT_NEAR(seq->Duration(), 0.5f, 1e-6f);
    engine.Advance(0.5);
    EXPECT_EQ(c->localPosition().x, 1.f);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(SequenceTest, EmptyAndCallbackOnlySequencesFinishAtOnce) {
    int calls = 0;
    auto seq = tween::NewSequence(nullptr);
    // Everything lies at time 0, so one frame runs both callbacks and then the completion.
    seq->AppendCallback([&] { ++calls; })->AppendCallback([&] { ++calls; })->OnComplete([&] { ++calls; });
    auto empty = tween::NewSequence(nullptr);
    engine.Step(1.f / 60);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_FALSE(empty->IsActive());
}

}  // namespace
