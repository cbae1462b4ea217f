// Events and the subscriptions components make to them: a subscription made by a component
// ends with the component, whether or not it ever woke; a handle outliving its event is inert.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace {

using eng::Component;
using eng::Engine;
using eng::Event;
using eng::GameObject;

// Listens when told to, as a view's badge does when its owner sets it up.
struct Listener : Component {
    // Neither pointer is owned. Both must be set before the event is raised, and `event` already
    // before Hook.
    Event<int>* event = nullptr;
    std::vector<int>* heard = nullptr;
    eng::SubscriptionId Hook() {
        // The handler captures `this`, so it must not outlive the component; Listen ties it to the
        // component's life. `event` is read only at this call, so pointing it elsewhere later
        // leaves earlier subscriptions where they were.
        return Listen(*event, [this](int value) { heard->push_back(value); });
    }
};

TEST(EventTest, AComponentsSubscriptionsEndWithItWhetherOrNotItWoke) {
    enum class End { DestroyAtEndOfFrame, DestroyImmediate, DestroyComponentOnly, ClearScene };
    struct Case {
        const char* name;
        bool active;
        End end;
    };
    // The inactive cases matter most: cleanup that ran only for components that had woken would
    // leave their handlers behind in the event.
    const Case cases[] = {
        {"never woke, object destroyed", false, End::DestroyAtEndOfFrame},
        {"never woke, destroyed at once", false, End::DestroyImmediate},
        {"never woke, component destroyed", false, End::DestroyComponentOnly},
        {"never woke, scene cleared", false, End::ClearScene},
        {"awake, object destroyed", true, End::DestroyAtEndOfFrame},
        {"awake, component destroyed", true, End::DestroyComponentOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event<int> event;  // outlives the scene, as the player's profile does
        std::vector<int> heard;
        {
            Engine engine;
            GameObject* parent = engine.scene().CreateObject("parent");
            // Set before the child exists, so in the inactive cases the listener has no moment in
            // which it could wake.
            parent->SetActive(c.active);
            GameObject* child = engine.scene().CreateObject("child", parent);
            auto* listener = child->AddComponent<Listener>();
            listener->event = &event;
            listener->heard = &heard;
            listener->Hook();
            event.Raise(1);
            ASSERT_EQ(event.Count(), 1u);
            // Destroy takes effect at the end of the frame and needs a Step; DestroyImmediate and
            // Clear act at once.
            switch (c.end) {
                case End::DestroyAtEndOfFrame:
                    engine.scene().Destroy(parent);
                    engine.Step(1.f / 60);
                    break;
                case End::DestroyImmediate: engine.scene().DestroyImmediate(parent); break;
                case End::DestroyComponentOnly:
                    engine.scene().Destroy(listener);
                    engine.Step(1.f / 60);
                    break;
                case End::ClearScene: engine.scene().Clear(); break;
            }
            // Checked while the engine is still alive, so the engine's own teardown cannot be what
            // emptied the event.
            EXPECT_EQ(event.Count(), 0u);
            event.Raise(2);  // the scene still exists: the destroyed component is not called
        }
        event.Raise(3);
        // Only the first value was raised while the listener lived; 2 came after its destruction
        // and 3 after the engine's.
        EXPECT_EQ(heard, (std::vector<int>{1}));
    }
}

TEST(EventTest, StopListeningEndsOneSubscriptionOrAll) {
    Engine engine;
    Event<int> first;
    Event<int> second;
    std::vector<int> heard;
    auto* listener = engine.scene().CreateObject("o")->AddComponent<Listener>();
    listener->heard = &heard;
    listener->event = &first;
    const eng::SubscriptionId a = listener->Hook();
    listener->event = &second;
    listener->Hook();
    // Ends only the subscription to `first`, so the 1 is missed and the 2 still heard. The call
    // without an id then ends the rest, and the 3 is missed.
    listener->StopListening(a);
    listener->StopListening(a);  // twice is harmless
    first.Raise(1);
    second.Raise(2);
    listener->StopListening();
    second.Raise(3);
    EXPECT_EQ(heard, (std::vector<int>{2}));
    EXPECT_EQ(first.Count() + second.Count(), 0u);
}

TEST(EventTest, ASubscriptionOutlivingItsEventIsInert) {
    // Declared outside the block so that it outlives the event.
    eng::Subscription kept;
    int calls = 0;
    {
        Event<> event;
        kept = event.Connect([&calls] { ++calls; });
        EXPECT_TRUE(kept.active());
        event.Raise();
        // Moving hands the connection over and leaves the source inactive. The handler has to stay
        // connected through both moves, hence the count of 1 afterwards.
        eng::Subscription moved = std::move(kept);
        EXPECT_FALSE(kept.active());
        kept = std::move(moved);
        EXPECT_EQ(event.Count(), 1u);
    }
    EXPECT_FALSE(kept.active());
    kept.Reset();  // the event is gone: nothing to end, nothing touched
    EXPECT_EQ(calls, 1);
}

TEST(EventTest, AHandlerMayDestroyTheEventItIsCalledFrom) {
    auto event = std::make_unique<Event<>>();
    std::vector<int> calls;
    // Destroys the event in the middle of its own Raise. The second handler is still called, so
    // Raise cannot rely on the event's own storage once a handler has run. The 1 is pushed first
    // because the reset may take this closure with it.
    event->Subscribe([&] {
        calls.push_back(1);
        event.reset();
    });
    event->Subscribe([&] { calls.push_back(2); });
    event->Raise();
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(EventTest, ACopyKeepsTheHandlersButNotTheSubscriptions) {
    Event<> original;
    int calls = 0;
    eng::Subscription sub = original.Connect([&calls] { ++calls; });
    Event<> copy = original;
    // Ends the handler in the original only. The copy has no handle that could end its handler, so
    // whatever the handler captures must live as long as the copy may be raised.
    sub.Reset();
    EXPECT_EQ(original.Count(), 0u);
    copy.Raise();
    EXPECT_EQ(calls, 1);
}

}  // namespace
