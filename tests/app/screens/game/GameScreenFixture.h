// A real game session with its screen: the application root with the house ad network, the
// sound manager, a view manager with the four game popups (and stand-ins for the store and
// the collection), and a game started as the play button starts it. The ad network's next
// outcome is the test's to decide.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppMainFixture.h"
#include "services/ads/AdsManager.h"
#include "app/ads/HouseAdNetwork.h"
#include "content/SoundManager.h"
#include "content/StringTable.h"
#include "data/User.h"
#include "engine/Audio.h"
#include "engine/UI.h"
#include "engine/UISystem.h"
#include "engine/UIWidgets.h"
#include "game/GameManager.h"
#include "game/InGameTemplate.h"
#include "pieces/GameInput.h"
#include "ui/UIGameBlockGen.h"
#include "ui/UIGameContinue.h"
#include "ui/UIGameExp.h"
#include "ui/UIGameOver.h"
#include "ui/UIGamePause.h"
#include "ui/UIGameReward.h"
#include "ui/UIGameScreen.h"
#include "ui/UIGameTopHud.h"
#include "ui/UIViewManager.h"
#include "ui/ViewRegistry.h"

namespace tenfold::testing {

// `SetUp` prepares the registries, the ad network and the sound manager; `StartGame` builds the
// scene and fills the remaining pointers. A test must call `StartGame` before it uses `session`,
// `views` or the HUD parts.
class GameScreenFixture : public AppMainFixture {
protected:
    // Set in the constructor so that it already holds when the base `SetUp` runs; this fixture
    // registers the real game template itself.
    GameScreenFixture() { useTestTemplate = false; }

    void SetUp() override {
        AppMainFixture::SetUp();
        engine->ui().SetScreenSize({1080.f, 2340.f});
        engine->prefs().SetInt(GameManager::FIRST_PLAY_KEY, 1);  // no first-play hint
        StringTable::Parsing(R"([{"id":"option_se","value":"Sound"},{"id":"option_bgm","value":"Music"},
            {"id":"resurrection_title","value":"Continue?"},{"id":"common_best","value":"Best"}])");
        InGameTemplate::Register(*engine);
        // Clearing comes before the registrations below, or it would wipe them out.
        ViewRegistry::Clear();
        UIGameScreen::Register();
        for (const char* name : {"store", "collect"}) {
            ViewRegistry::Register(name, [name](eng::Scene& scene, eng::GameObject* parent) -> ViewController* {
                eng::GameObject* object = scene.CreateObject(name, parent);
                object->SetActive(false);
                return object->AddComponent<ViewController>();
            });
        }
        auto owned = std::make_unique<HouseAdNetwork>(engine.get());
        // The raw pointer is taken before the move, which leaves `owned` null. `AdsManager` owns
        // the network from then on, so `network` is valid until `Reset` in `TearDown`.
        network = owned.get();
        AdsManager::SetNetwork(std::move(owned));
        sound = engine->scene().CreateObject("SoundManager")->AddComponent<SoundManager>();
    }

    void TearDown() override {
        // The registry, the screen builder and the ad network are reached through static calls and
        // would otherwise carry over into the next test.
        ViewRegistry::Clear();
        InGameTemplate::SetScreenBuilder(nullptr);
        AppMainFixture::TearDown();
        AdsManager::Reset();
    }

    // The scene, a game past its entrance with its first tray, and a rewarded ad ready.
    void StartGame() {
        AppServices services;
        services.ads = std::make_unique<AdsManager>();
        root = StartRoot(std::move(services));
        eng::GameObject* canvasObject = engine->scene().CreateObject("UICanvas");
        eng::RequireRectTransform(*canvasObject);
        canvasObject->AddComponent<eng::Canvas>()->referenceResolution = {1080.f, 2340.f};
        views = canvasObject->AddComponent<UIViewManager>();
        views->SetAppFlow(root);
        views->BuildRegisteredViews();
        canvas = canvasObject;
        Frame();
        // Covers the network's start and the loading of an ad, with 0.1 s to spare, before the
        // game begins.
        engine->Advance(HouseAdNetwork::INIT_DELAY + HouseAdNetwork::LOAD_DELAY + 0.1);
        root->GameStart();
        engine->Advance(2.0);
        session = GameManager::instance();
        ASSERT_NE(session, nullptr);
        ASSERT_TRUE(session->IsPlaying());
        // The session hands out its HUD parts under more general types; a part of another class
        // would give null here and fail the assertion below.
        hud = dynamic_cast<UIGameTopHud*>(session->uiTopHud);
        exp = dynamic_cast<UIGameExp*>(session->uiExp);
        gen = dynamic_cast<UIGameBlockGen*>(session->uiBlockGen);
        ASSERT_TRUE(hud && exp && gen);
        ASSERT_FALSE(session->gameInput()->isInputLock());
    }

    void Frame() { engine->Step(1.f / 60.f); }
    void FinishAd() { engine->Advance(HouseAdNetwork::REWARDED_SECONDS + 0.5); }
    // Call this before the tap that shows the ad, as it sets the outcome of the next one.
    void NextAd(HouseAdNetwork::RewardOutcome outcome) { network->SetNextRewardOutcome(outcome); }

    // Taps the button with this object name, wherever it is (the HUD or a view).
    void Tap(const std::string& name) {
        eng::GameObject* object = nullptr;
        // The walk cannot be stopped early, so the `!object` test keeps the first match. Destroyed
        // objects are skipped because one with the same name may still be in the scene.
        engine->scene().ForEachObject([&](eng::GameObject* o) {
            if (!object && o->name() == name && !o->isDestroyed()) object = o;
        });
        ASSERT_NE(object, nullptr) << name;
        auto* button = object->GetComponent<eng::Button>();
        ASSERT_NE(button, nullptr) << name;
        button->onClick.Raise();
    }

    // The count runs from the start of the recording, so tests compare it before and after an
    // action. Each comparison adds 1 for a match and 0 otherwise.
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& played : engine->audio().recording()->played()) n += played.path == clip;
        return n;
    }
    int Clicks() const { return Played(sound->buttonClick); }
    User& user() const { return root->user(); }

    HouseAdNetwork* network = nullptr;
    SoundManager* sound = nullptr;
    AppMain* root = nullptr;
    UIViewManager* views = nullptr;
    eng::GameObject* canvas = nullptr;
    GameManager* session = nullptr;
    UIGameTopHud* hud = nullptr;
    UIGameExp* exp = nullptr;
    UIGameBlockGen* gen = nullptr;
};

}  // namespace tenfold::testing
