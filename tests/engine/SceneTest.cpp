#include <gtest/gtest.h>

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
    engine.Step(1.f / 60);
    EXPECT_EQ(log.back(), "OnDisable");
    engine.scene().Destroy(o);
    EXPECT_EQ(log.back(), "OnDisable");  // not yet: end of frame
    engine.Step(1.f / 60);
    EXPECT_EQ(log.back(), "OnDestroy");
}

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

TEST(SceneTest, DestroyImmediateTakesEffectAtOnce) {
    Engine engine;
    GameObject* o = engine.scene().CreateObject("o");
    Ref<GameObject> ref(o);
    engine.scene().DestroyImmediate(o);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.scene().Find("o"), nullptr);
}

TEST(SceneTest, WorldTransformFollowsParents) {
    Engine engine;
    GameObject* parent = engine.scene().CreateObject("p");
    parent->SetLocalPosition({1, 2, 0});
    parent->SetLocalScale(2.f);
    GameObject* child = engine.scene().CreateObject("c", parent);
    child->SetLocalPosition({1, 1, 0});
    EXPECT_FLOAT_EQ(child->position().x, 3.f);
    EXPECT_FLOAT_EQ(child->position().y, 4.f);
    child->SetParent(nullptr, true);
    EXPECT_FLOAT_EQ(child->position().x, 3.f);
    EXPECT_FLOAT_EQ(child->localScale().x, 2.f);
    EXPECT_EQ(engine.scene().Find("c"), child);
}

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
