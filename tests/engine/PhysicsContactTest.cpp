// Trigger contacts: enter/exit computed each frame from where the objects are.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"

namespace {

using eng::BoxCollider2D;
using eng::CircleCollider2D;
using eng::Collider2D;
using eng::Component;
using eng::Engine;
using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using Log = std::vector<std::string>;

constexpr float kFrame = 1.f / 60.f;

// Writes "receiver:enter:other" / "receiver:exit:other" into a shared log. The other
// collider's name is read inside the handler, so a dangling pointer would show up here.
struct ContactLog : Component {
    Log* log;
    std::string tag;
    std::function<void(Collider2D*)> onEnter;
    std::function<void(Collider2D*)> onExit;
    explicit ContactLog(Log* l, std::string t = "") : log(l), tag(std::move(t)) {}
    void OnTriggerEnter2D(Collider2D* other) override {
        log->push_back(Name() + ":enter:" + other->gameObject()->name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit2D(Collider2D* other) override {
        log->push_back(Name() + ":exit:" + other->gameObject()->name());
        if (onExit) onExit(other);
    }
    std::string Name() const { return gameObject()->name() + tag; }
};

GameObject* MakeBox(Engine& engine, const std::string& name, Vec2 at, Vec2 size, bool trigger = true,
                    GameObject* parent = nullptr) {
    GameObject* o = engine.scene().CreateObject(name, parent);
    o->SetLocalPosition(Vec3(at));
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
}

TEST(PhysicsContactTest, SensorMovingAcrossCellsEntersAndLeavesFrameByFrame) {
    Log log;  // outlives the engine, whose teardown still reports exits
    Engine engine;
    for (int i = 0; i < 3; ++i) {
        GameObject* cell = MakeBox(engine, "c" + std::to_string(i), {static_cast<float>(i), 0.f}, {1.f, 1.f});
        cell->GetComponent<BoxCollider2D>()->SetLayer("BoardCell");
        cell->AddComponent<ContactLog>(&log);
    }
    GameObject* sensor = MakeBox(engine, "s", {-1.15f, 0.f}, {0.2f, 0.2f});
    sensor->AddComponent<ContactLog>(&log);

    // The sensor (0.2 wide) touches cell k while |x - k| < 0.6. Each frame: its position,
    // then what that frame reports, exits before enters. Cells registered first go first.
    struct Frame {
        float x;
        Log events;
    };
    const std::vector<Frame> frames = {
        {-1.15f, {}},
        {-0.55f, {"c0:enter:s", "s:enter:c0"}},
        {0.05f, {}},
        {0.65f, {"c0:exit:s", "s:exit:c0", "c1:enter:s", "s:enter:c1"}},
        {1.55f, {"c2:enter:s", "s:enter:c2"}},  // on the seam: inside two cells for a frame
        {1.85f, {"c1:exit:s", "s:exit:c1"}},
        {2.45f, {}},
        {2.75f, {"c2:exit:s", "s:exit:c2"}},
        {3.5f, {}},
    };
    for (const Frame& f : frames) {
        log.clear();
        sensor->SetPosition({f.x, 0.f, -2.f});
        engine.Step(kFrame);
        EXPECT_EQ(log, f.events) << "sensor at x = " << f.x;
    }
    EXPECT_EQ(engine.physics().contactCount(), 0u);
}

// An object moved a little every frame by its own Update (as a tween would move it).
struct Mover : Component {
    Vec2 velocity;
    explicit Mover(Vec2 v) : velocity(v) {}
    void Update() override {
        const Vec3 p = gameObject()->position();
        gameObject()->SetPosition(p + Vec3(velocity * engine().time().deltaTime));
    }
};

TEST(PhysicsContactTest, ObjectMovedDuringUpdateIsSeenOnTheFollowingFrames) {
    Log log;  // outlives the engine, whose teardown still reports exits
    Engine engine;
    MakeBox(engine, "a", {0.f, 0.f}, {1.f, 1.f});
    MakeBox(engine, "b", {3.f, 0.f}, {1.f, 1.f});
    GameObject* ball = engine.scene().CreateObject("ball");
    ball->SetLocalPosition({-2.f, 0.f, 0.f});
    ball->AddComponent<CircleCollider2D>()->radius = 0.25f;  // not a trigger: the cells are
    ball->AddComponent<Mover>(Vec2{3.f, 0.f});
    ball->AddComponent<ContactLog>(&log);

    engine.Advance(2.5);  // from x = -2 to x = 5.5
    EXPECT_EQ(log, (Log{"ball:enter:a", "ball:exit:a", "ball:enter:b", "ball:exit:b"}));
}

TEST(PhysicsContactTest, EveryComponentOfBothObjectsHearsInRegistrationOrder) {
    Log log;  // outlives the engine, whose teardown still reports exits
    Engine engine;
    GameObject* a = MakeBox(engine, "A", {0.f, 0.f}, {1.f, 1.f});
    a->AddComponent<ContactLog>(&log, "1");
    a->AddComponent<ContactLog>(&log, "2");
    MakeBox(engine, "B", {0.2f, 0.f}, {1.f, 1.f})->AddComponent<ContactLog>(&log);
    MakeBox(engine, "C", {0.4f, 0.f}, {1.f, 1.f})->AddComponent<ContactLog>(&log);

    engine.Step(kFrame);
    EXPECT_EQ(log, (Log{"A1:enter:B", "A2:enter:B", "B:enter:A", "A1:enter:C", "A2:enter:C", "C:enter:A",
                        "B:enter:C", "C:enter:B"}));
    log.clear();
    engine.Step(kFrame);
    EXPECT_TRUE(log.empty()) << "a lasting contact is reported once";
}

TEST(PhysicsContactTest, WhichPairsReportContact) {
    struct Case {
        const char* what;
        bool firstTrigger;
        bool secondTrigger;
        bool sameObject;
        Vec2 secondAt;
        bool expected;
    };
    const Case cases[] = {
        {"two triggers overlapping", true, true, false, {0.5f, 0.f}, true},
        {"trigger and plain collider", true, false, false, {0.5f, 0.f}, true},
        {"two plain colliders", false, false, false, {0.5f, 0.f}, false},
        {"boxes sharing an edge only", true, true, false, {1.f, 0.f}, false},
        {"two colliders on one object", true, true, true, {0.f, 0.f}, false},
    };
    for (const Case& c : cases) {
        Log log;  // outlives the engine, whose teardown still reports exits
        Engine engine;
        GameObject* first = MakeBox(engine, "first", {0.f, 0.f}, {1.f, 1.f}, c.firstTrigger);
        first->AddComponent<ContactLog>(&log);
        GameObject* host = c.sameObject ? first : engine.scene().CreateObject("second");
        host->SetLocalPosition(Vec3(c.secondAt));
        auto* box = host->AddComponent<BoxCollider2D>();
        box->isTrigger = c.secondTrigger;
        engine.Step(kFrame);
        EXPECT_EQ(engine.physics().IsTouching(first->GetComponent<BoxCollider2D>(), box), c.expected) << c.what;
        EXPECT_EQ(!log.empty(), c.expected) << c.what;
    }
}

TEST(PhysicsContactTest, ContactEndsAtOnceWhenEitherSideGoesAway) {
    struct Case {
        const char* what;
        std::function<void(Engine&, GameObject* leaving)> end;
        bool destroyed;
        std::function<void(GameObject* leaving)> restore;
    };
    const Case cases[] = {
        {"collider disabled", [](Engine&, GameObject* o) { o->GetComponent<BoxCollider2D>()->SetEnabled(false); },
         false, [](GameObject* o) { o->GetComponent<BoxCollider2D>()->SetEnabled(true); }},
        {"object deactivated", [](Engine&, GameObject* o) { o->SetActive(false); }, false,
         [](GameObject* o) { o->SetActive(true); }},
        {"parent deactivated", [](Engine&, GameObject* o) { o->parent()->SetActive(false); }, false,
         [](GameObject* o) { o->parent()->SetActive(true); }},
        {"destroyed at once", [](Engine& e, GameObject* o) { e.scene().DestroyImmediate(o); }, true, nullptr},
        {"parent destroyed at once", [](Engine& e, GameObject* o) { e.scene().DestroyImmediate(o->parent()); },
         true, nullptr},
    };
    for (const Case& c : cases) {
        Log log;  // outlives the engine, whose teardown still reports exits
        Engine engine;
        GameObject* stay = MakeBox(engine, "stay", {0.f, 0.f}, {1.f, 1.f});
        stay->AddComponent<ContactLog>(&log);
        GameObject* parent = engine.scene().CreateObject("parent");
        GameObject* leaving = MakeBox(engine, "leave", {0.3f, 0.f}, {1.f, 1.f}, true, parent);
        leaving->AddComponent<ContactLog>(&log);
        engine.Step(kFrame);
        ASSERT_EQ(engine.physics().contactCount(), 1u) << c.what;
        log.clear();

        c.end(engine, leaving);
        // The survivor hears the exit before the frame goes on, naming a live collider.
        EXPECT_EQ(log.front(), "stay:exit:leave") << c.what;
        EXPECT_EQ(engine.physics().contactCount(), 0u) << c.what;
        log.clear();
        engine.Step(kFrame);
        EXPECT_TRUE(log.empty()) << c.what;
        if (c.destroyed) continue;
        c.restore(leaving);
        engine.Step(kFrame);
        EXPECT_EQ(log, (Log{"stay:enter:leave", "leave:enter:stay"})) << c.what << ", back again";
    }
}

TEST(PhysicsContactTest, DestroyAtEndOfFrameRaisesExitBeforeTheColliderIsFreed) {
    Log log;  // outlives the engine, whose teardown still reports exits
    Engine engine;
    MakeBox(engine, "stay", {0.f, 0.f}, {1.f, 1.f})->AddComponent<ContactLog>(&log);
    GameObject* leaving = MakeBox(engine, "leave", {0.3f, 0.f}, {1.f, 1.f});
    engine.Step(kFrame);
    log.clear();
    engine.scene().Destroy(leaving);
    EXPECT_TRUE(log.empty()) << "still there until the end of the frame";
    engine.Step(kFrame);
    EXPECT_EQ(log, (Log{"stay:exit:leave"}));
    EXPECT_EQ(engine.physics().colliderCount(), 1u);
}

TEST(PhysicsContactTest, HandlerDestroyingTheOtherSideDuringEnterIsSafe) {
    Log log;  // outlives the engine, whose teardown still reports exits
    Engine engine;
    GameObject* hunter = MakeBox(engine, "hunter", {0.f, 0.f}, {1.f, 1.f});
    auto* hunterLog = hunter->AddComponent<ContactLog>(&log);
    MakeBox(engine, "prey1", {0.2f, 0.f}, {1.f, 1.f})->AddComponent<ContactLog>(&log);
    MakeBox(engine, "prey2", {-0.2f, 0.f}, {1.f, 1.f})->AddComponent<ContactLog>(&log);
    hunterLog->onEnter = [&engine](Collider2D* other) { engine.scene().DestroyImmediate(other->gameObject()); };

    engine.Step(kFrame);
    // Each prey is gone before its own side of the enter; both sides hear the exit while the
    // prey still lives; the two preys' own contact was never announced, so nobody hears of it.
    EXPECT_EQ(log, (Log{"hunter:enter:prey1", "hunter:exit:prey1", "prey1:exit:hunter", "hunter:enter:prey2",
                        "hunter:exit:prey2", "prey2:exit:hunter"}));
    EXPECT_EQ(engine.physics().contactCount(), 0u);
    EXPECT_EQ(engine.physics().colliderCount(), 1u);
}

TEST(PhysicsContactTest, ColliderDestroyedWhileItsExitIsStillQueuedHearsItFirst) {
    Log log;
    Engine engine;
    GameObject* a = MakeBox(engine, "A", {0.f, 0.f}, {1.f, 1.f});
    auto* aLog = a->AddComponent<ContactLog>(&log);
    MakeBox(engine, "B", {0.3f, 0.f}, {1.f, 1.f})->AddComponent<ContactLog>(&log);
    GameObject* c = MakeBox(engine, "C", {-0.3f, 0.f}, {1.f, 1.f});
    c->AddComponent<ContactLog>(&log);
    engine.Step(kFrame);
    ASSERT_EQ(engine.physics().contactCount(), 3u);
    log.clear();

    // A leaves both; while hearing that B is gone it destroys C, whose exit with A is
    // still queued for this frame: it is handed out at once, while C is alive.
    aLog->onExit = [&](Collider2D* other) {
        if (other->gameObject()->name() == "B") engine.scene().DestroyImmediate(c);
    };
    a->SetPosition({10.f, 0.f, 0.f});
    engine.Step(kFrame);
    EXPECT_EQ(log, (Log{"A:exit:B", "A:exit:C", "C:exit:A", "B:exit:C", "C:exit:B", "B:exit:A"}));
    EXPECT_EQ(engine.physics().contactCount(), 0u);
}

}  // namespace
