// An engine with a fixed wall clock, a captured log and helpers to create the application
// root with watched services and a small game-session template.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppMain.h"
#include "app/AppServices.h"
#include "game/IGameSession.h"
#include "services/ads/AdsManager.h"
#include "services/LocalNotification.h"
#include "services/LocalNotificationStore.h"
#include "content/StringTable.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "pieces/GameInput.h"

namespace tenfold::testing {

// The session component of the test template: counts its entrance calls, those asked
// for before its start and those of a session already waiting apart.
class TestSession : public eng::Component, public IGameSession {
public:
    void AutoPlayEntranceAni() override { ++entrances; }
    void PlayEntranceAni() override { ++entrances; ++waitingEntrances; }
    void KeepGameWaiting() override { keepsGame = true; }
    bool keepsGame = false;
    int entrances = 0;
    int waitingEntrances = 0;
};

struct LogLine {
    eng::LogLevel level;
    std::string text;
};

class AppMainFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AppMain::ResetInstance();
        AdsManager::Reset();
        StringTable::Reset();
        eng::log::SetQuiet(true);
        eng::log::SetSink([this](eng::LogLevel level, std::string_view line) { log.push_back({level, std::string(line)}); });
        engine = std::make_unique<eng::Engine>();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = "tenfold-root-" + std::string(info->test_suite_name()) + "-" + info->name();
        for (char& ch : leaf) {
            if (ch == '/') ch = '_';  // parameterised test names
        }
        dataDir = std::filesystem::temp_directory_path() / leaf;
        std::filesystem::remove_all(dataDir);
        engine->platform().SetDataDir(dataDir);
        SetNow(eng::LocalTime{2026, 3, 10, 15, 30, 0});
        engine->platform().SetClock([this] { return now; });
        if (!useTestTemplate) return;
        engine->resources().RegisterTemplate(AppMain::GAME_TEMPLATE, [](eng::Scene& scene, eng::GameObject* parent) {
            eng::GameObject* game = scene.CreateObject("GameTemplate", parent);
            game->SetLocalPosition({3.f, 4.f, 5.f});
            game->SetLocalScale(2.f);
            game->AddComponent<TestSession>();
            scene.CreateObject("Input", game)->AddComponent<GameInput>();
            return game;
        });
    }

    void TearDown() override {
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
        AppMain::ResetInstance();
        AdsManager::Reset();
        StringTable::Reset();
        eng::log::SetSink(nullptr);
        eng::log::SetQuiet(false);
    }

    void SetNow(const eng::LocalTime& local) { now = local.ToTimePoint(); }
    void AddMinutes(int minutes) { now += std::chrono::minutes(minutes); }

    // A root on its own root object, as the first scene makes it; its reminders are kept in
    // memory unless `services` brings a scheduler.
    AppMain* CreateRoot(AppServices services = {}) {
        if (!services.localNoti) {
            services.localNoti = std::make_unique<LocalNotification>(
                std::make_unique<LocalNotificationStore>(":memory:"), nullptr, engine.get());
        }
        return engine->scene().CreateObject("AppMain")->AddComponent<AppMain>(std::move(services));
    }
    // A root that has had its first frame.
    AppMain* StartRoot(AppServices services = {}) {
        AppMain* root = CreateRoot(std::move(services));
        engine->Step(1.f / 60.f);
        return root;
    }

    // The app goes to the background and comes back.
    void LeaveAndReturn() {
        engine->SetFocus(false);
        engine->SetFocus(true);
    }

    int CountObjectsNamed(const std::string& name) const {
        int n = 0;
        engine->scene().ForEachObject([&](eng::GameObject* o) { n += o->name() == name && !o->isDestroyed(); });
        return n;
    }

    bool Logged(std::string_view part, eng::LogLevel level) const {
        for (const auto& l : log) {
            if (l.level == level && l.text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    bool LoggedAnywhere(std::string_view part) const {
        for (const auto& l : log) {
            if (l.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

    // The small session template below instead of the game's own (set in a constructor).
    bool useTestTemplate = true;
    std::unique_ptr<eng::Engine> engine;
    std::filesystem::path dataDir;
    std::chrono::system_clock::time_point now;
    std::vector<LogLine> log;
};

}  // namespace tenfold::testing
