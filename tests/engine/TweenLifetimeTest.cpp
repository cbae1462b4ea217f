// Tweens against the life of their targets: kill by target, destroyed targets, and callbacks
// that kill or start tweens while the manager is updating.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Tween.h"

namespace {

using namespace eng;

// Every test gets a fresh engine with two live objects, so that one can lose its tweens while the
// other serves as the control. The engine is declared first because members are initialised in
// declaration order and the others are obtained from it.
class TweenLifetimeTest : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.scene();
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b");
};

TEST_F(TweenLifetimeTest, KillByTargetWithAndWithoutComplete) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "plain");
        // The first pass leaves b at x 1 and a part of the way there, so the state is reset;
        // otherwise b's second move would run from 1 to 1 and prove nothing.
        a->SetLocalPosition({0.f, 0.f, 0.f});
        a->SetLocalScale(1.f);
        b->SetLocalPosition({0.f, 0.f, 0.f});
        int aCompletes = 0;
        int aKills = 0;
        tween::MoveX(a, 1.f, 1.f)->OnComplete([&] { ++aCompletes; })->OnKill([&] { ++aKills; });
        tween::Scale(a, 2.f, 1.f)->OnKill([&] { ++aKills; });
        auto onB = tween::MoveX(b, 1.f, 1.f);
        engine.Advance(0.5);
        EXPECT_TRUE(tween::IsTweening(a));

        // The return value counts the tweens ended, here the move and the scale. OnKill fires for
        // both in either mode, while OnComplete fires only when completion is asked for.
        EXPECT_EQ(tween::Kill(a, complete), 2);
        EXPECT_FALSE(tween::IsTweening(a));
        EXPECT_TRUE(tween::IsTweening(b));
        EXPECT_EQ(aKills, 2);
        EXPECT_EQ(aCompletes, complete ? 1 : 0);
        if (complete) {
            EXPECT_EQ(a->localPosition().x, 1.f);
            EXPECT_EQ(a->localScale(), Vec3(2.f, 2.f, 2.f));
        } else {
            EXPECT_LT(a->localPosition().x, 1.f);
        }
        const Vec3 aNow = a->localPosition();
        // With the first 0.5 s this makes up the full second: b reaches exactly 1, while a must
        // stay where the kill left it.
        engine.Advance(0.5);
        EXPECT_EQ(a->localPosition(), aNow);
        EXPECT_EQ(b->localPosition().x, 1.f);  // the other object's tween ran on
        EXPECT_FALSE(onB->IsActive());
        // A target without tweens and a null target both give 0.
        EXPECT_EQ(tween::Kill(a), 0);
        EXPECT_EQ(tween::Kill(nullptr), 0);
    }
}

TEST_F(TweenLifetimeTest, KillByTargetReachesIntoSequences) {
    b->SetLocalPosition({0.f, 0.f, 0.f});
    int ownerCallbacks = 0;
    auto seq = tween::NewSequence(b);
    // Join starts b's move together with a's, so both run from 0 to 0.5 s and the callback falls
    // at 0.5 s.
    seq->Append(tween::MoveX(a, 1.f, 0.5f))->Join(tween::MoveX(b, 1.f, 0.5f))->AppendCallback([&] { ++ownerCallbacks; });
    engine.Advance(0.25);
    EXPECT_TRUE(tween::IsTweening(a));
    const float aMid = a->localPosition().x;
    EXPECT_EQ(tween::Kill(a), 1);  // only the tween on `a` inside b's sequence
    EXPECT_FALSE(tween::IsTweening(a));
    EXPECT_TRUE(seq->IsActive());
    // The sequence is now 0.75 s in, past its end. Losing a's move must not keep b's move from
    // finishing or the callback from firing once.
    engine.Advance(0.5);
    EXPECT_EQ(a->localPosition().x, aMid);
    EXPECT_EQ(b->localPosition().x, 1.f);
    EXPECT_EQ(ownerCallbacks, 1);
}

TEST_F(TweenLifetimeTest, DestroyedTargetsStopSilently) {
    enum class How { Destroy, DestroyImmediate, DestroyParent, DestroyComponent };
    // A component with a plain value, so that a tween can have the component as its target instead
    // of the object that holds it.
    struct Holder : Component {
        float value = 0.f;
    };
    for (How how : {How::Destroy, How::DestroyImmediate, How::DestroyParent, How::DestroyComponent}) {
        SCOPED_TRACE(static_cast<int>(how));
        GameObject* parent = scene.CreateObject("parent");
        GameObject* target = scene.CreateObject("target", parent);
        auto* holder = target->AddComponent<Holder>();
        int objectCallbacks = 0;  // callbacks of the tweens on the object
        int holderCallbacks = 0;  // callbacks of the tween on its component
        auto count = [&] { ++objectCallbacks; };
        auto countHolder = [&] { ++holderCallbacks; };
        std::vector<TweenPtr> tweens{
            tween::Move(target, {5.f, 5.f, 0.f}, 1.f)->OnUpdate(count)->OnComplete(count)->OnKill(count),
            tween::ShakeScale(target, 1.f, 0.5f)->OnUpdate(count)->OnKill(count),
        };
        // The getter and setter hold a raw pointer to the component, so the tween must stop
        // calling them once the component is destroyed.
        auto onHolder =
            tween::To(holder, [holder] { return holder->value; }, [holder](float v) { holder->value = v; }, 1.f, 1.f)
                ->OnUpdate(countHolder)
                ->OnComplete(countHolder)
                ->OnKill(countHolder);
        // The sequence lasts 1.2 s. At 0.1 s it is still inside its interval, so its callback at
        // 0.2 s lies ahead when the target goes away.
        auto seq = tween::NewSequence(target);
        seq->AppendInterval(0.2f)->AppendCallback(count)->Append(tween::Rotate(target, 90.f, 1.f));
        engine.Advance(0.1);
        // Move, shake, the holder's tween and the sequence make four. The rotation inside the
        // sequence is not counted by itself.
        EXPECT_EQ(engine.tweens().ActiveCount(), 4u);

        switch (how) {
            case How::Destroy: scene.Destroy(target); break;  // gone at the end of this frame
            case How::DestroyImmediate: scene.DestroyImmediate(target); break;
            case How::DestroyParent: scene.DestroyImmediate(parent); break;
            case How::DestroyComponent: scene.Destroy(holder); break;
        }
        // A deferred Destroy still lets that frame's update run.
        engine.Step(1.f / 60);
        // The baselines are taken after the extra frame, since a deferred Destroy may still let
        // callbacks run in it. The 2 s that follow outlast the longest tween, so any callback
        // still to come would show.
        const int objectBefore = objectCallbacks;
        const int holderBefore = holderCallbacks;
        engine.Advance(2.0);
        EXPECT_EQ(holderCallbacks, holderBefore);
        EXPECT_FALSE(onHolder->IsActive());
        // Not active and not complete together mean that the tween was cut off rather than played
        // to its end.
        EXPECT_FALSE(onHolder->IsComplete());
        if (how == How::DestroyComponent) {
            EXPECT_GT(objectCallbacks, objectBefore);  // the object itself lives on
            EXPECT_TRUE(tweens[0]->IsComplete());
            EXPECT_TRUE(seq->IsComplete());
            // Here the object survived, so it is destroyed now. From this point on, target is a
            // dangling pointer in all four cases.
            scene.DestroyImmediate(parent);
        } else {
            EXPECT_EQ(objectCallbacks, objectBefore);
            for (const auto& t : tweens) EXPECT_FALSE(t->IsActive());
            EXPECT_FALSE(seq->IsActive());
            EXPECT_FALSE(seq->IsComplete());
        }
        EXPECT_FALSE(tween::IsTweening(target));  // compares the address only
        // Asking for completion must not bring back the callbacks or setters of tweens that have
        // already ended, so the count is 0.
        EXPECT_EQ(tween::Kill(target, true), 0);
        for (const auto& t : tweens) t->Kill(true);  // handles outlive their targets safely
        onHolder->Kill(true);
        seq->Complete();
        EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
    }
}

TEST_F(TweenLifetimeTest, CallbacksMayKillTheirOwnTweens) {
    struct Case {
        const char* name;
        bool complete;
        bool fromUpdate;  // else from OnStepComplete of the first loop
    } cases[] = {
        {"update, plain", false, true},
        {"update, complete", true, true},
        {"step, plain", false, false},
        {"step, complete", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        a->SetLocalPosition({0.f, 0.f, 0.f});
        int updates = 0;
        int completes = 0;
        int kills = 0;
        // Two linear loops of 0.5 s leave room to kill early in the first loop, at the third
        // update, or exactly at its end.
        auto t = tween::MoveX(a, 1.f, 0.5f)->SetLoops(2)->SetEase(Ease::Linear);
        t->OnUpdate([&] {
             ++updates;
             if (c.fromUpdate && updates == 3) tween::Kill(a, c.complete);
         })
            ->OnStepComplete([&] {
                if (!c.fromUpdate) tween::Kill(a, c.complete);
            })
            ->OnComplete([&] { ++completes; })
            ->OnKill([&] { ++kills; });
        engine.Advance(2.0);
        EXPECT_FALSE(t->IsActive());
        EXPECT_EQ(kills, 1);
        EXPECT_EQ(completes, c.complete ? 1 : 0);
        // Three of the four cases end at x 1: completing goes to the end value, and a plain kill
        // from the step callback stops where the first loop ended. Only a plain kill from the
        // third update stops on the way, near 0.1.
        if (c.complete || !c.fromUpdate) {
            EXPECT_EQ(a->localPosition().x, 1.f);  // the end, or the end of the first loop
        } else {
            EXPECT_LT(a->localPosition().x, 1.f);
            EXPECT_EQ(updates, 3);
        }
    }
}

TEST_F(TweenLifetimeTest, CallbacksMayKillOtherTweensAndEverything) {
    // `first` kills the tween that comes after it in this very update: that one never runs again.
    float value = 0.f;
    // Declared before the first tween because that tween's callback refers to it. It is assigned
    // before any update runs, so the callback does not meet an empty handle.
    TweenPtr second;
    auto first = tween::MoveX(a, 1.f, 1.f)->OnUpdate([&] { second->Kill(); });
    second = tween::To(b, [&] { return value; }, [&](float v) { value = v; }, 1.f, 1.f);
    engine.Advance(0.5);
    // Still 0, so the setter did not run even in the frame in which the kill happened.
    EXPECT_EQ(value, 0.f);
    EXPECT_TRUE(first->IsActive());

    // KillAll from a callback ends everything, the calling tween included.
    int kills = 0;
    tween::MoveY(b, 1.f, 1.f)->OnKill([&] { ++kills; });
    first->OnUpdate([&] { tween::KillAll(); })->OnKill([&] { ++kills; });
    engine.Step(1.f / 60);
    // One kill comes from the move on b and one from the calling tween; the second tween had ended
    // earlier and has no OnKill.
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenLifetimeTest, TweensStartedFromCallbacksBeginNextFrame) {
    a->SetLocalPosition({0.f, 0.f, 0.f});
    TweenPtr follow;
    tween::MoveX(a, 1.f, 0.1f)->OnComplete([&] {
        // Replaces the finished move with a new one on the same object.
        follow = tween::MoveX(a, 0.f, 0.5f)->SetEase(Ease::Linear);
    });
    engine.Advance(0.1);
    ASSERT_TRUE(follow);
    // The new move exists but has not advanced: x keeps the finished move's end value and the
    // elapsed time is zero.
    EXPECT_EQ(a->localPosition().x, 1.f);
    EXPECT_EQ(follow->Elapsed(), 0.f);
    EXPECT_EQ(engine.tweens().ActiveCount(), 1u);
    engine.Advance(0.25);
    // Half of 0.5 s on a linear curve from 1 to 0 gives 0.5.
    EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-4f);
    engine.Advance(0.25);
    EXPECT_EQ(a->localPosition().x, 0.f);

    // An endless chain started from OnKill does not stall the frame.
    int started = 0;
    // A std::function is used because the callback has to name itself to hand itself to the next
    // tween.
    std::function<void()> again = [&] {
        ++started;
        tween::MoveY(a, 1.f, 0.f)->OnKill(again);
    };
    tween::MoveY(a, 1.f, 0.f)->OnKill(again);
    engine.Advance(0.1);
    // Each zero-length tween ends one update after it is started, and its OnKill starts the next.
    // Were new tweens run in the same update, this chain would not end.
    EXPECT_EQ(started, 6);  // one per frame
    tween::Kill(a);
}

TEST_F(TweenLifetimeTest, HandleCapturedInItsOwnCallbackIsReleased) {
    std::weak_ptr<Tween> weak;
    {
        auto t = tween::MoveX(a, 1.f, 0.1f);
        // The tween holds the callback and the callback holds the tween, a reference cycle that
        // lasts until the tween lets go of its callbacks.
        t->OnComplete([t] { EXPECT_TRUE(t->IsComplete()); });
        weak = t;
    }
    engine.Advance(0.2);
    // The local handle is gone and the tween ended at 0.1 s, so an owner that remains could only
    // be a cycle that was not broken.
    EXPECT_TRUE(weak.expired());
}

TEST_F(TweenLifetimeTest, EngineTeardownWithRunningTweens) {
    // Declared outside the block so that it outlives the local engine, whose tweens refer to it.
    int callbacks = 0;
    {
        Engine local;
        GameObject* o = local.scene().CreateObject("o");
        tween::MoveX(o, 1.f, 1.f)->OnKill([&] { ++callbacks; });
        tween::NewSequence(nullptr)->AppendInterval(1.f)->OnKill([&] { ++callbacks; });
        // Both tweens last 1 s, so they are still running when the engine is destroyed. Teardown
        // must drop them without calling OnKill.
        local.Advance(0.1);
    }
    EXPECT_EQ(callbacks, 0);
}

}  // namespace
