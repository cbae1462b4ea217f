// The first scene as the player meets it: the application root, the sound manager, a view
// manager with the lobby, the options and the store, and stand-ins for the screens the lobby
// opens (a reward view that answers the weekly-gift question as told, a collection view).
// The platform records what the options hand to the browser and the mail composer, and the
// game services record which of their screens were asked for.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/GameServices.h"
#include "services/IGameServicesPlatform.h"
#include "content/SoundManager.h"
#include "content/StringTable.h"
#include "engine/Audio.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "ui/IButtonBadge.h"
#include "ui/IRewardView.h"
#include "ui/UILobby.h"
#include "ui/UIOption.h"
#include "ui/UIStore.h"
#include "ui/UIViewManager.h"
#include "ui/ViewRegistry.h"
#include "app/ViewSceneFixture.h"

namespace tenfold::testing {

// Records each request before answering it, so a refused one (opens set to false) is still in the
// list.
class RecordingPlatform : public eng::Platform {
public:
    struct Opened {
        std::string kind;  // "url" or "mail"
        std::string target;
    };
    bool OpenURL(const std::string& url) override {
        opened.push_back({"url", url});
        return opens;
    }
    bool OpenMail(const std::string& address, const std::string& subject, const std::string& body) override {
        // The three parts share one string, so address a, subject b and body c are recorded as
        // "a|b|c".
        opened.push_back({"mail", address + "|" + subject + "|" + body});
        return opens;
    }
    std::vector<Opened> opened;
    bool opens = true;  // false: as a desktop with no browser, mail program or xdg-open

protected:
    bool Launch(const std::vector<std::string>&) override { return false; }  // nothing leaves the test
};

// Answers each request inside the call itself and with success, so a test needs no extra frames
// for signing in or reporting.
class RecordingServicesPlatform : public IGameServicesPlatform {
public:
    void Activate() override {}
    void Authenticate(Done done) override { done(true); }
    bool IsAuthenticated() const override { return true; }
    std::string DisplayName() const override { return "Tester"; }
    void ReportScore(const std::string&, int64_t, Done done) override { done(true); }
    void ReportProgress(const std::string&, double, Done done) override { done(true); }
    void ShowLeaderboardUI(const std::string&) override { screens->push_back("leaderboard"); }
    void ShowAchievementsUI() override { screens->push_back("achievements"); }
    // Shared, because the services own this platform: the fixture's copy keeps the list readable
    // whatever happens to the platform.
    std::shared_ptr<std::vector<std::string>> screens = std::make_shared<std::vector<std::string>>();
};

class FakeRewardView : public ViewController, public IRewardView {
public:
    void SetOpenTab(int tab) override { openTab = tab; }
    bool IsWeeklyReceiveEnable() override { return weeklyDue; }
    void InitDaily() override { ++dailyInits; }
    // Stays -1 until a tab is asked for, which lets a test tell "not opened" from a real tab.
    int openTab = -1;
    bool weeklyDue = false;
    int dailyInits = 0;
};

// Counts the calls and draws nothing, so tests can check how often the lobby starts and refreshes
// a badge.
class RecordingBadge : public eng::Component, public IButtonBadge {
public:
    void Init() override { ++inits; }
    void UpdateBadge() override { ++updates; }
    int inits = 0;
    int updates = 0;
};

// Set-up and scene start are separate steps: between them a test can still change weeklyDue or
// remove a badge factory, and the views are built from what it left.
class LobbyFixture : public ViewSceneFixture {
protected:
    void SetUp() override {
        ViewSceneFixture::SetUp();
        auto platform = std::make_unique<RecordingPlatform>();
        // The engine takes ownership on the next line, so this plain pointer is kept for reading
        // the record and is valid as long as the engine keeps the platform.
        recording = platform.get();
        engine->SetPlatform(std::move(platform));
        // Set on the platform just installed, so it has to follow SetPlatform. It reads the
        // fixture's time at each call, so changing that time moves the clock.
        engine->platform().SetClock([this] { return now; });
        StringTable::Parsing(R"([{"id":"option_se","value":"Sound"},{"id":"option_bgm","value":"Music"},
            {"id":"store_block_rotate","value":"Rotate"},{"id":"store_block_change","value":"Refresh"},
            {"id":"store_block_spare","value":"Spare"},{"id":"lobby_best","value":"Best {0}"}])");

        IButtonBadge::RegisterFactory(IButtonBadge::REWARD, [](eng::GameObject& badge) -> IButtonBadge* {
            return badge.AddComponent<RecordingBadge>();
        });
        IButtonBadge::RegisterFactory(IButtonBadge::COLLECT, [](eng::GameObject& badge) -> IButtonBadge* {
            return badge.AddComponent<RecordingBadge>();
        });
        UILobby::Register();
        UIOption::Register();
        UIStore::Register();
        ViewRegistry::Register("reward", [this](eng::Scene& scene, eng::GameObject* parent) -> ViewController* {
            eng::GameObject* object = scene.CreateObject("Reward", parent);
            // Inactive before the component is added, so the view does not count as shown until
            // something opens it.
            object->SetActive(false);
            reward = object->AddComponent<FakeRewardView>();
            // Copied once, when the view is built. After that a test has to change the flag on the
            // view itself.
            reward->weeklyDue = weeklyDue;
            return reward;
        });
        ViewRegistry::Register("collect", [](eng::Scene& scene, eng::GameObject* parent) -> ViewController* {
            eng::GameObject* object = scene.CreateObject("Collect", parent);
            object->SetActive(false);
            return object->AddComponent<ViewController>();
        });

        services = std::make_unique<GameServices>(std::make_unique<RecordingServicesPlatform>());
        // The cast holds because the line above passed in exactly this type.
        screens = static_cast<RecordingServicesPlatform&>(services->platform()).screens;
        sound = engine->scene().CreateObject("SoundManager")->AddComponent<SoundManager>();
    }

    void TearDown() override {
        // The factories and the ad runner are shared by the whole process, so they are removed
        // here to keep them out of the next test.
        IButtonBadge::UnregisterFactory(IButtonBadge::REWARD);
        IButtonBadge::UnregisterFactory(IButtonBadge::COLLECT);
        UIStore::SetRewardedAdRunner(nullptr);
        ViewSceneFixture::TearDown();
        // Released after the base tear-down, because the application root was given a plain
        // pointer to the services.
        services.reset();
    }

    // Builds the scene's views and runs its first frame.
    void StartScene() {
        AppServices appServices;
        appServices.gameServices = services.get();
        // The root comes before the views, and the view pointers below stay null until the views
        // have been built.
        root = StartRoot(std::move(appServices));
        StartViews();
        lobby = views->Get<UILobby>("lobby");
        option = views->Get<UIOption>("option");
        store = views->Get<UIStore>("store");
        Frame();
    }

    int Clicks() const {
        int n = 0;
        // Each comparison adds 1 or 0, so three clips of which two are the button click give 2.
        // The total runs from the start of the test.
        for (const auto& clip : engine->audio().recording()->played()) n += clip.path == sound->buttonClick;
        return n;
    }

    RecordingPlatform* recording = nullptr;
    std::unique_ptr<GameServices> services;
    std::shared_ptr<std::vector<std::string>> screens;
    SoundManager* sound = nullptr;
    AppMain* root = nullptr;
    UILobby* lobby = nullptr;
    UIOption* option = nullptr;
    UIStore* store = nullptr;
    FakeRewardView* reward = nullptr;
    bool weeklyDue = false;
};

}  // namespace tenfold::testing
