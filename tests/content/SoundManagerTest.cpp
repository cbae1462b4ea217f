/*
 * Drives SoundManager through its public calls and reads the result from the engine's recording
 * audio backend, which lists the clips played with their path, gain and time. Create adds the
 * manager to a scene object, and the music starts with it, so tests of the switches write the
 * settings first. Timed behaviour such as ticks and fades moves only when a test advances the
 * engine. The last test covers the single shared instance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/SoundManager.h"
#include "data/GameSettings.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace {

using tenfold::GameSettings;
using tenfold::SoundManager;

class SoundManagerTest : public ::testing::Test {
protected:
    SoundManager* Create() {
        eng::GameObject* o = engine.scene().CreateObject("SoundManager");
        return o->AddComponent<SoundManager>();
    }
    // This is a reference to the recorder's own list, so it shows later clips, and Clear empties
    // it.
    const std::vector<eng::RecordingAudioBackend::PlayedClip>& played() { return engine.audio().recording()->played(); }

    eng::Engine engine;
};

TEST_F(SoundManagerTest, EffectsPlayTheirClipWithVolumeAndPlace) {
    SoundManager* sm = Create();
    ASSERT_EQ(SoundManager::instance(), sm);
    struct Case {
        std::function<void()> play;
        const char* clip;
        float gain;  // volume times the distance roll-off of its place in front of the camera
    };
    const Case cases[] = {
        {[&] { sm->BlockSelect(); }, "Sound/BlockSelect", 1.f},
        {[&] { sm->BlockPlaced(); }, "Sound/BlockPlaced", 1.f},
        {[&] { sm->Blast(); }, "Sound/Blast", 1.f},
        {[&] { sm->ButtonClick(); }, "Sound/ButtonClick", 1.f},
        {[&] { sm->Fail(); }, "Sound/Fail", 1.f},
        {[&] { sm->BoxOpen(); }, "Sound/BoxOpen", 1.f},
        {[&] { sm->RewardOpen(); }, "Sound/RewardOpen", 1.f},
        {[&] { sm->IncreaseCount(); }, "Sound/IncreaseCount", 1.f},
        {[&] { sm->CollectSE(0); }, "Sound/Collect_1", 1.f},
        {[&] { sm->NumberCount(); }, "Sound/NumberCount", 0.3f},
        {[&] { sm->ResurrectionPopup(); }, "Sound/ResurrectionPopup", 1.f},
        {[&] { sm->RewardPopup(); }, "Sound/RewardPopup", 1.f / 4},
        {[&] { sm->LevelUp(); }, "Sound/LevelUp", 1.f / 5},
        {[&] { sm->BestScore(); }, "Sound/BestScore", 1.f / 5},
    };
    for (const auto& c : cases) {
        // Clearing before each call makes the count of one exact: an effect that played a second
        // clip would fail.
        engine.audio().recording()->Clear();
        c.play();
        ASSERT_EQ(played().size(), 1u) << c.clip;
        EXPECT_EQ(played()[0].path, c.clip);
        EXPECT_NEAR(played()[0].gain, c.gain, 1e-4) << c.clip;
    }
    engine.audio().recording()->Clear();
    // An index without a clip stays silent; no other collection sound stands in for it.
    sm->CollectSE(99);  // no such collection sound
    EXPECT_TRUE(played().empty());
}

TEST_F(SoundManagerTest, LineClearAddsTheLayerOfTheLineCount) {
    SoundManager* sm = Create();
    const struct {
        int lines;
        // The layer starts at two lines and stops growing at five, so 6 lines play LineClear and
        // then LineClear_5.
        const char* layer;  // null: only the base clip
    } cases[] = {{0, nullptr}, {1, nullptr}, {2, "Sound/LineClear_2"}, {3, "Sound/LineClear_3"},
                 {4, "Sound/LineClear_4"}, {5, "Sound/LineClear_5"}, {6, "Sound/LineClear_5"}};
    for (const auto& c : cases) {
        engine.audio().recording()->Clear();
        sm->LineClear(c.lines);
        ASSERT_EQ(played().size(), c.layer ? 2u : 1u) << c.lines;
        EXPECT_EQ(played()[0].path, "Sound/LineClear");
        if (c.layer) {
            EXPECT_EQ(played()[1].path, c.layer);
            EXPECT_NEAR(played()[1].gain, 0.5f, 1e-4);  // two units in front of the camera
        }
    }
}

TEST_F(SoundManagerTest, SoundEffectSwitchSilencesEffectsButNotMusic) {
    // Stored before Create, so the manager meets the switch already off from its start.
    GameSettings::SetSe(false, engine.prefs());
    SoundManager* sm = Create();
    sm->BlockSelect();
    sm->LineClear(6);
    sm->BestScore();
    sm->NumberCount();
    EXPECT_TRUE(played().empty());
    EXPECT_TRUE(engine.audio().isMusicPlaying());

    // With effects off the coroutine ends within Start, so the handle is not running. Advancing
    // 1.5 seconds, past the requested one, shows that no tick arrives late.
    auto handle = sm->NumberCountWithTime(1.0f).Start(engine);
    EXPECT_FALSE(handle.IsRunning());
    engine.Advance(1.5);
    EXPECT_TRUE(played().empty());
}

TEST_F(SoundManagerTest, NumberCountTicksEveryTenthOfASecond) {
    SoundManager* sm = Create();
    EXPECT_EQ(SoundManager::NumberCountTicks(1.0f), 10);  // the float steps make ten, not eleven
    EXPECT_EQ(SoundManager::NumberCountTicks(0.3f), 3);
    // A duration of zero gives no tick at all, not even the one that otherwise comes at the start.
    EXPECT_EQ(SoundManager::NumberCountTicks(0.f), 0);
    sm->NumberCountWithTime(1.0f).Start(engine);
    // Advancing twice the duration would expose an eleventh tick. The ten expected ones fall at 0,
    // 0.1 and so on up to 0.9 seconds.
    engine.Advance(2.0);
    ASSERT_EQ(played().size(), 10u);
    for (size_t i = 0; i < played().size(); ++i) {
        EXPECT_EQ(played()[i].path, "Sound/NumberCount");
        // The tolerance leaves room for a tick that lands on an engine step slightly after its due
        // time.
        EXPECT_NEAR(played()[i].time, 0.1 * static_cast<double>(i), 0.02) << i;
    }
}

TEST_F(SoundManagerTest, MusicStartsAtItsVolumeAndFollowsTheSwitch) {
    SoundManager* sm = Create();
    EXPECT_TRUE(engine.audio().isMusicPlaying());
    EXPECT_EQ(engine.audio().musicPath(), "Sound/LobbyBGM");
    EXPECT_FLOAT_EQ(engine.audio().musicVolume(), 0.7f);

    sm->SetVolume(0.15f);  // a game is running
    // The volume is read only after 0.3 seconds, which allows for a gradual change towards 0.15.
    engine.Advance(0.3);
    EXPECT_NEAR(engine.audio().musicVolume(), 0.15f, 1e-4);

    sm->LobbyBGM(false);
    engine.Advance(0.1);
    EXPECT_TRUE(engine.audio().isMusicPlaying());  // still fading out
    // Together with the 0.1 above this makes 0.25 seconds, so the fade has to end between those
    // two moments.
    engine.Advance(0.15);
    EXPECT_FALSE(engine.audio().isMusicPlaying());

    sm->LobbyBGM(true);
    // Switching on takes effect at once: the checks follow without advancing the engine.
    EXPECT_TRUE(engine.audio().isMusicPlaying());
    EXPECT_FLOAT_EQ(engine.audio().musicVolume(), 0.7f);  // not the in-game 0.15
}

TEST_F(SoundManagerTest, MusicSwitchOffStopsTheMusicAtStart) {
    GameSettings::SetBgm(false, engine.prefs());
    Create();
    EXPECT_FALSE(engine.audio().isMusicPlaying());
}

TEST_F(SoundManagerTest, OneManagerSurvivesAndADuplicateDestroysItself) {
    SoundManager* first = Create();
    // The Ref turns false once its object is destroyed, so it can be asked about an object that
    // may be gone, where a plain pointer would dangle.
    eng::Ref<eng::GameObject> firstObject(first->gameObject());
    SoundManager* second = Create();
    eng::Ref<eng::GameObject> secondObject(second->gameObject());
    // The duplicate's removal is checked after one engine step, and the first manager must remain
    // the instance.
    engine.Step(1.f / 60);
    EXPECT_EQ(SoundManager::instance(), first);
    EXPECT_FALSE(secondObject);

    // The manager's object has to outlive a scene change, so that the same instance goes on
    // serving the next scene.
    engine.scene().LoadSceneNow();
    EXPECT_TRUE(firstObject);
    EXPECT_EQ(SoundManager::instance(), first);

    // Destroying the survivor must also reset the instance, or callers would be handed a pointer
    // to a dead object.
    engine.scene().DestroyImmediate(firstObject.get());
    EXPECT_EQ(SoundManager::instance(), nullptr);
}

}  // namespace
