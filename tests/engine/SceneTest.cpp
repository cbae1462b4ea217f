/*
 * Drives scenes frame by frame through the engine and checks when component callbacks run, when
 * destroyed objects vanish, and how transforms, path lookup, game time and scene loading behave. A
 * recording component appends the name of each callback to a log held by the test, so call order
 * is checked by comparing lists. Much of this is deferred: Start waits for the next step, and
 * Destroy and LoadScene take effect at the end of one. Tests therefore step the engine between a
 * request and its check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace {

using eng::Component;
using eng::Engine;
using eng::GameObject;
using eng::Ref;

// The log is borrowed, not owned. It is passed to the constructor because AddComponent runs Awake
// at once on an active object, and a pointer set afterwards would come too late for that call.
struct Recorder : Component {
    std::vector<std::string>* log;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    void Awake() override { log->push_back("Awake"); }
    void OnEnable() override { log->push_back("OnEnable"); }
    void Start() override { log->push_back("Start"); }
    void Update() override { log->push_back("Update"); }
    void OnDisable() override { log->push_back("OnDisable"); }
    void OnDestroy() override { log->push_back("OnDestroy"); }
};

// Awake and OnEnable run inside AddComponent. Start waits for the first step, where it comes just
// before the first Update, and the second step adds only another Update.
TEST(SceneTest, LifecycleRunsInOrder) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still records
    Engine engine;
    GameObject* o = engine.scene().CreateObject("o");
    o->AddComponent<Recorder>(&log);
    EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable"}));
    engine.Step(1.f / 60);
    engine.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "Update"}));
    o->SetActive(false);
    // An inactive object gets no Update, so OnDisable is still the last entry after this step.
    engine.Step(1.f / 60);
    EXPECT_EQ(log.back(), "OnDisable");
    engine.scene().Destroy(o);
    EXPECT_EQ(log.back(), "OnDisable");  // not yet: end of frame
    engine.Step(1.f / 60);
    EXPECT_EQ(log.back(), "OnDestroy");
}

// The child is active in itself, and only its parent holds Awake back. The call is postponed, not
// lost: activating the parent runs Awake and OnEnable at once, without a step.
TEST(SceneTest, InactiveObjectAwakesWhenFirstActivated) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still records
    Engine engine;
    GameObject* parent = engine.scene().CreateObject("p");
    parent->SetActive(false);
    GameObject* child = engine.scene().CreateObject("c", parent);
    child->AddComponent<Recorder>(&log);
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable"}));
}

// Frames in which nothing new could start skip the start pass; whatever way a component
// becomes ready, it still starts on the next frame, before its first Update.
TEST(SceneTest, ComponentReadyAfterQuietFramesStartsOnTheNextFrame) {
    // Adds a component while the frame's updates are already running. The flag is cleared first,
    // so one request creates one object. The log must be set before a spawn is requested, as the
    // new recorder writes to it immediately.
    struct Spawner : Component {
        std::vector<std::string>* log = nullptr;
        bool spawn = false;
        void Update() override {
            if (!spawn) return;
            spawn = false;
            gameObject()->scene().CreateObject("spawned")->AddComponent<Recorder>(log);
        }
    };
    struct Case {
        const char* name;
        // Prepares the component so that it cannot start yet, and returns how to make it ready.
        std::function<std::function<void()>(Engine&, std::vector<std::string>*)> prepare;
    };
    // The returned closures hold their pointers by value, because the locals of prepare are gone
    // by the time they are called. The objects belong to the scene and live on.
    const std::vector<Case> cases = {
        {"added to an active object",
         [](Engine& e, std::vector<std::string>* log) -> std::function<void()> {
             GameObject* o = e.scene().CreateObject("o");
             return [o, log] { o->AddComponent<Recorder>(log); };
         }},
        {"enabled", [](Engine& e, std::vector<std::string>* log) -> std::function<void()> {
             auto* r = e.scene().CreateObject("o")->AddComponent<Recorder>(log);
             r->SetEnabled(false);
             return [r] { r->SetEnabled(true); };
         }},
        {"its object activated", [](Engine& e, std::vector<std::string>* log) -> std::function<void()> {
             GameObject* o = e.scene().CreateObject("o");
             o->SetActive(false);
             o->AddComponent<Recorder>(log);
             return [o] { o->SetActive(true); };
         }},
        {"moved under an active parent", [](Engine& e, std::vector<std::string>* log) -> std::function<void()> {
             GameObject* hidden = e.scene().CreateObject("hidden");
             hidden->SetActive(false);
             GameObject* o = e.scene().CreateObject("o", hidden);
             o->AddComponent<Recorder>(log);
             GameObject* shown = e.scene().CreateObject("shown");
             return [o, shown] { o->SetParent(shown, true); };
         }},
        {"created by another component's Update", [](Engine& e, std::vector<std::string>* log) -> std::function<void()> {
             auto* spawner = e.scene().CreateObject("spawner")->AddComponent<Spawner>();
             spawner->log = log;
             return [spawner] { spawner->spawn = true; };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        Engine engine;
        const std::function<void()> ready = c.prepare(engine, &log);
        // Three frames with nothing to start bring the scene into the quiet state before the
        // component becomes ready.
        for (int i = 0; i < 3; ++i) engine.Step(1.f / 60);
        EXPECT_EQ(std::count(log.begin(), log.end(), "Start"), 0);
        ready();
        engine.Step(1.f / 60);
        // The spawner creates its component during the Update of the step above, so that one can
        // start only in this second step.
        engine.Step(1.f / 60);
        const auto start = std::find(log.begin(), log.end(), "Start");
        ASSERT_NE(start, log.end());
        EXPECT_EQ(std::count(log.begin(), log.end(), "Start"), 1);
        // The search ends at start, so getting start back means that nothing was found.
        EXPECT_EQ(std::find(log.begin(), start, "Update"), start);  // no Update before Start
        EXPECT_NE(std::find(start, log.end(), "Update"), log.end());
        engine.scene().Clear();
    }
}

// Destroying a parent takes its children along. A Ref turns false once its object is gone, where a
// raw pointer would be left dangling.
TEST(SceneTest, DestroyedObjectReadsAsNullAtEndOfFrame) {
    Engine engine;
    GameObject* parent = engine.scene().CreateObject("p");
    GameObject* child = engine.scene().CreateObject("c", parent);
    Ref<GameObject> refParent(parent);
    Ref<GameObject> refChild(child);
    engine.scene().Destroy(parent);
    EXPECT_TRUE(refParent);  // still there until the frame ends
    engine.Step(0.016f);
    EXPECT_FALSE(refParent);
    EXPECT_FALSE(refChild);
    EXPECT_EQ(engine.scene().ObjectCount(), 0u);
}

// No step is needed here, unlike with Destroy, and the raw pointer is invalid as soon as the call
// returns.
TEST(SceneTest, DestroyImmediateTakesEffectAtOnce) {
    Engine engine;
    GameObject* o = engine.scene().CreateObject("o");
    Ref<GameObject> ref(o);
    engine.scene().DestroyImmediate(o);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.scene().Find("o"), nullptr);
}

// The child's world position is the parent's (1, 2) plus the local (1, 1) times the parent's scale
// 2, which gives (3, 4).
TEST(SceneTest, WorldTransformFollowsParents) {
    Engine engine;
    GameObject* parent = engine.scene().CreateObject("p");
    parent->SetLocalPosition({1, 2, 0});
    parent->SetLocalScale(2.f);
    GameObject* child = engine.scene().CreateObject("c", parent);
    child->SetLocalPosition({1, 1, 0});
    EXPECT_FLOAT_EQ(child->position().x, 3.f);
    EXPECT_FLOAT_EQ(child->position().y, 4.f);
    // Passing true keeps the placement in the world. Without the parent's scale, the child's own
    // local scale has to rise from 1 to 2.
    child->SetParent(nullptr, true);
    EXPECT_FLOAT_EQ(child->position().x, 3.f);
    EXPECT_FLOAT_EQ(child->localScale().x, 2.f);
    EXPECT_EQ(engine.scene().Find("c"), child);
}

// A path names one object per level. Find on an object also looks below its direct children, so
// the bare name c reaches the grandchild.
TEST(SceneTest, FindByPath) {
    Engine engine;
    GameObject* a = engine.scene().CreateObject("a");
    GameObject* b = engine.scene().CreateObject("b", a);
    GameObject* c = engine.scene().CreateObject("c", b);
    EXPECT_EQ(engine.scene().Find("a/b/c"), c);
    EXPECT_EQ(a->Find("c"), c);
    EXPECT_EQ(a->Find("b/c"), c);
    EXPECT_EQ(a->Find("x"), nullptr);
}

// Time spent without focus is dropped, not made up later. The 2 seconds in the background count
// for nothing, and the timer still needs its full 0.5 seconds after focus returns.
TEST(SceneTest, GameTimeStandsStillInBackground) {
    Engine engine;
    int fired = 0;
    engine.scheduler().ExecuteAfter(nullptr, 0.5f, [&] { ++fired; });
    engine.SetFocus(false);
    engine.Advance(2.0);
    EXPECT_EQ(fired, 0);
    EXPECT_DOUBLE_EQ(engine.time().time, 0.0);
    engine.SetFocus(true);
    engine.Advance(0.5);
    EXPECT_EQ(fired, 1);
}

}  // namespace

namespace {

// A load destroys the roots that are not marked persistent and runs the builder again, so AppMain
// stays the same object while Lobby is a new one under the old name. LoadSceneNow acts at once,
// LoadScene at the end of the frame.
TEST(SceneTest, LoadSceneKeepsPersistentRootsAndRebuilds) {
    eng::Engine engine;
    int builds = 0;
    engine.scene().SetBuilder([&](eng::Scene& scene) {
        ++builds;
        scene.CreateObject("Lobby");
    });
    engine.scene().LoadSceneNow();
    eng::GameObject* root = engine.scene().CreateObject("AppMain");
    root->DontDestroyOnLoad();
    // Held as a Ref because the second load destroys this object, and a lookup by name would then
    // find its successor.
    eng::Ref<eng::GameObject> lobby(engine.scene().Find("Lobby"));
    engine.scene().LoadScene();
    EXPECT_TRUE(lobby);  // deferred to the end of the frame
    engine.Step(0.016f);
    EXPECT_FALSE(lobby);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(engine.scene().Find("AppMain"), root);
    EXPECT_NE(engine.scene().Find("Lobby"), nullptr);
}

}  // namespace
