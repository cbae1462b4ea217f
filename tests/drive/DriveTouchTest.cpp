// The driver's finger on a piece that the screen's UI partly or wholly covers: it presses
// where the piece can be seen, and says so when it cannot be seen at all.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "services/Analytics.h"
#include "app/AppMain.h"
#include "services/AppRemoteConfig.h"
#include "services/GameServices.h"
#include "services/ads/AdsManager.h"
#include "cli/DriveMain.h"
#include "cli/DriveSession.h"
#include "content/StringTable.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/UISystem.h"
#include "game/GameManager.h"
#include "pieces/BlockSet.h"
#include "support/ScratchDir.h"

namespace tenfold::cli {
namespace {

using nlohmann::json;

class DriveTouchTest : public ::testing::Test {
protected:
    DriveTouchTest() {
        eng::log::SetQuiet(true);
        engine_.platform().SetDataDir(dir_.path());
        session_ = std::make_unique<DriveSession>(engine_);
        LoadGameScene(engine_);
        session_->backend().Step();
        for (const char* line : {"new-game", "step 2", "set-tray i3 i2 1"}) {
            const auto answer = session_->ExecuteLine(line);
            EXPECT_TRUE(answer && (*answer)["ok"]) << line << ": " << (answer ? answer->dump() : "");
        }
    }
    ~DriveTouchTest() override {
        session_.reset();
        engine_.scene().Clear();
        AdsManager::Reset();
        AppMain::ResetInstance();
        AppRemoteConfig::ResetInstance();
        GameServices::ResetInstance();
        Analytics::Reset();
        StringTable::Reset();
        eng::log::SetQuiet(false);
    }

    json Run(const std::string& line) { return session_->ExecuteLine(line).value_or(json()); }
    BlockSet* Piece(int slot) { return GameManager::instance()->generateBlocks[static_cast<size_t>(slot)]; }

    // A UI panel that catches touches over the world rectangle [min, max].
    void Cover(eng::Vec2 min, eng::Vec2 max) {
        eng::GameObject* root = engine_.scene().CreateObject("Cover");
        auto* canvas = root->AddComponent<eng::Canvas>();
        canvas->scaleMode = eng::CanvasScaleMode::ConstantPixelSize;  // canvas units are pixels
        canvas->sortingOrder = 1000;
        const eng::Camera& camera = engine_.camera();
        const float height = static_cast<float>(camera.pixelHeight());
        // Screen pixels run downwards, the canvas upwards from the bottom-left corner.
        const eng::Vec2 low = camera.WorldToScreenPoint(eng::Vec3(min, 0.f));
        const eng::Vec2 high = camera.WorldToScreenPoint(eng::Vec3(max, 0.f));
        eng::GameObject* panel = engine_.scene().CreateObject("Cover.panel", root);
        auto& rect = eng::RequireRectTransform(*panel);
        rect.SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rect.pivot = {0.f, 0.f};
        rect.anchoredPosition = {low.x, height - low.y};
        rect.sizeDelta = {high.x - low.x, low.y - high.y};
        panel->AddComponent<eng::UIImage>()->color = {0.f, 0.f, 0.f, 1.f};
        session_->backend().Step();
    }
    bool CoveredAt(eng::Vec2 world) {
        return engine_.ui().Raycast(engine_.camera().WorldToScreenPoint(eng::Vec3(world, 0.f))) != nullptr;
    }

    tenfold::testing::ScratchDir dir_{"tenfold-touch"};  // removed after the engine is gone
    eng::Engine engine_;
    std::unique_ptr<DriveSession> session_;
};

TEST_F(DriveTouchTest, APiecePartlyUnderTheUIIsPressedWhereItShows) {
    const eng::Rect area = Piece(1)->col->bounds();
    // Everything below a line a little above the centre, as a banner over a low slot.
    const float line = area.center.y + area.size.y * 0.15f;
    Cover({area.xMin() - 1.f, area.yMin() - 1.f}, {area.xMax() + 1.f, line});
    ASSERT_TRUE(CoveredAt(area.center));
    ASSERT_FALSE(CoveredAt({area.center.x, area.yMax() - 0.05f}));

    const json put = Run("drag 1 4 4");
    EXPECT_EQ(put, json({{"ok", true}, {"result", "put"}})) << put.dump();
    EXPECT_EQ(Run("state")["board"][4], "....2.....");
}

TEST_F(DriveTouchTest, APieceCoveredAllOverCannotBeTouched) {
    const eng::Rect area = Piece(1)->col->bounds();
    Cover({area.xMin() - 1.f, area.yMin() - 1.f}, {area.xMax() + 1.f, area.yMax() + 1.f});
    for (const char* line : {"drag 1 4 4", "tap-piece 1 0.05"}) {
        const json answer = Run(line);
        EXPECT_FALSE(answer["ok"]) << line;
        EXPECT_NE(answer.value("error", std::string()).find("slot 1 is covered"), std::string::npos) << answer.dump();
    }
    const json state = Run("state");
    EXPECT_EQ(state["tray"][1]["id"], "i2");
    EXPECT_EQ(state["board"][4], "..........");
    // The other pieces are still there to play.
    EXPECT_EQ(Run("drag 0 6 2")["result"], "put");
}

}  // namespace
}  // namespace tenfold::cli
