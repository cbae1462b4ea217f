// A game session built from its template on a fresh engine, with a player profile, stand-in
// screen widgets and popups that record what the session asks of them, and helpers to lay
// out the board and the tray and to put pieces as a drop does. No screens of the ui: the
// session talks to them through the interfaces it declares (the real screens are tested
// over the application root, tests/app).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardCell.h"
#include "content/GameResLoader.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/GameCommands.h"
#include "game/GameManager.h"
#include "game/IGameBlockGen.h"
#include "game/IGameContinueView.h"
#include "game/IGameOverView.h"
#include "game/IGameRewardView.h"
#include "game/IGameScreens.h"
#include "game/IGameTopHud.h"
#include "game/InGameTemplate.h"
#include "pieces/BlockGenerator.h"
#include "pieces/BlockPattern.h"
#include "pieces/BlockSet.h"
#include "pieces/GameInput.h"
#include "core/ScreenUtil.h"

namespace tenfold::testing {

constexpr float kFrame = 1.f / 60.f;

// The top bar: remembers every score it was asked to show, with how many tray pieces were
// out at that moment.
class RecordingTopHud : public IGameTopHud {
public:
    explicit RecordingTopHud(const GameManager*& session) : session_(session) {}
    void UpdateScore(uint64_t score) override {
        int tray = 0;
        if (session_) {
            for (int i = 0; i < 3; ++i) tray += session_->generateBlocks[static_cast<size_t>(i)] ? 1 : 0;
        }
        scores.emplace_back(score, tray);
    }
    void UpdateTopScore(bool counter) override { topScoreCounts += counter ? 1 : 0; }
    std::vector<std::pair<uint64_t, int>> scores;
    int topScoreCounts = 0;

private:
    const GameManager*& session_;
};

// The item buttons: rotate mode and the marks the session switches.
class RecordingBlockGen : public IGameBlockGen {
public:
    void UpdateUI() override { ++updates; }
    void IncreaseItemCount(ItemType) override {
        ++increases;
        if (heldBack > 0) --heldBack;
    }
    void HoldBackItemCount(ItemType, int count) override { heldBack += count; }
    eng::GameObject* GetItemObjTransform(ItemType) override { return nullptr; }
    void VisibleHelpBomb(int idx, bool visible) override { helpBomb[static_cast<size_t>(idx)] = visible; }
    void VisibleRotateOn(int idx, bool value) override {
        if (idx >= 0 && idx < 3) rotateOn[static_cast<size_t>(idx)] = value;
    }
    void ShowRotateMode(bool on, bool isForced) override {
        if (isForced && !forced) ++forcedCount;
        rotateMode = on;
        forced = isForced;
    }

    bool rotateMode = false;
    bool forced = false;
    int forcedCount = 0;
    int updates = 0;
    int increases = 0;
    int heldBack = 0;  // items the counts shown leave out (their icons are on their way)
    std::array<bool, 3> helpBomb{};
    std::array<bool, 3> rotateOn{};
};

// A stand-in popup: whether it shows.
class TestPopup {
public:
    virtual ~TestPopup() = default;
    void Open() { open_ = true; }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }

private:
    bool open_ = false;
};

class TestContinueView : public TestPopup, public IGameContinueView {
public:
    void SetData(int count, int max) override { data = {count, max}; }
    std::pair<int, int> data{-1, -1};
};

class TestGameOverView : public TestPopup, public IGameOverView {
public:
    void SetData(uint64_t s, uint64_t prev, uint64_t best) override {
        score = s;
        prevBest = prev;
        bestScore = best;
    }
    uint64_t score = 0, prevBest = 0, bestScore = 0;
};

class TestRewardView : public TestPopup, public IGameRewardView {
public:
    void SetTitle(const std::string& t) override { titles.push_back(t); }
    std::vector<std::string> titles;
};

// The screens of a game with its three popups under their view names, current while they
// live. The fade runs its work at once, as screens without a dim layer do.
class TestScreens : public IGameScreens {
public:
    TestScreens() { IGameScreens::SetCurrent(this); }
    ~TestScreens() override { IGameScreens::Leave(this); }
    TestScreens(const TestScreens&) = delete;
    TestScreens& operator=(const TestScreens&) = delete;

    bool HasView(std::string_view name) const override { return Find(name) != nullptr; }
    IGameContinueView* ContinueView(std::string_view name) const override {
        return dynamic_cast<IGameContinueView*>(Find(name));
    }
    IGameRewardView* RewardView(std::string_view name) const override {
        return dynamic_cast<IGameRewardView*>(Find(name));
    }
    IGameOverView* GameOverView(std::string_view name) const override {
        return dynamic_cast<IGameOverView*>(Find(name));
    }
    bool Open(std::string_view name) override {
        TestPopup* view = Find(name);
        if (view) view->Open();
        return view != nullptr;
    }
    bool Close(std::string_view name) override {
        TestPopup* view = Find(name);
        if (view) view->Close();
        return view != nullptr;
    }
    bool IsOpen(std::string_view name) const override {
        const TestPopup* view = Find(name);
        return view && view->IsOpen();
    }
    void Fade(float, std::function<void()> onComplete) override {
        if (onComplete) onComplete();
    }

    mutable TestContinueView continueView;
    mutable TestGameOverView overView;
    mutable TestRewardView rewardView;

private:
    TestPopup* Find(std::string_view name) const {
        if (name == GameManager::VIEW_CONTINUE) return &continueView;
        if (name == GameManager::VIEW_GAME_OVER) return &overView;
        if (name == GameManager::VIEW_REWARD) return &rewardView;
        return nullptr;
    }
};

class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::log::SetQuiet(true);
        eng::Random::Seed(7);
        ScreenUtil::ResetShared();
        GameResLoader::ClearCaches();
        engine.prefs().SetInt(GameManager::FIRST_PLAY_KEY, 1);
        user = std::make_unique<User>(engine.prefs());
        InGameTemplate::Register(engine);
    }

    void TearDown() override {
        engine.scene().Clear();
        GameResLoader::ClearCaches();
        eng::log::SetQuiet(false);
    }

    // The screens with the three game popups.
    void AddViews() {
        screens = std::make_unique<TestScreens>();
        views = screens.get();
        continueView = &screens->continueView;
        overView = &screens->overView;
        rewardView = &screens->rewardView;
    }

    // Builds the session, plays its entrance and deals the first tray.
    void StartGame(bool withWidgets = true) {
        eng::GameObject* go = engine.resources().Instantiate(InGameTemplate::PATH);
        ASSERT_NE(go, nullptr);
        session = go->GetComponent<GameManager>();
        ASSERT_NE(session, nullptr);
        constSession = session;
        session->SetUser(user.get());
        if (withWidgets) {
            session->uiTopHud = &topHud;
            session->uiBlockGen = &blockGen;
        }
        session->AutoPlayEntranceAni();
        engine.Advance(InGameTemplate::ENTRANCE_TIME + 0.1f, kFrame);
        ASSERT_TRUE(session->IsPlaying());
    }

    Board* board() const { return session->board; }
    BoardCell* Cell(int x, int y) const { return board()->FindCell(y, x); }
    // '#' fills a cell; ten strings of ten characters, row 0 first.
    void FillPicture(const std::vector<std::string>& rows) const {
        for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
            for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x) {
                if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#') session->SetCell(x, y, 1);
            }
        }
    }
    void FillAllBut(const std::vector<std::pair<int, int>>& holes) const {
        for (int y = 0; y < BOARD_SIZE; ++y) {
            for (int x = 0; x < BOARD_SIZE; ++x) {
                if (std::find(holes.begin(), holes.end(), std::make_pair(x, y)) == holes.end()) session->SetCell(x, y, 1);
            }
        }
    }
    void Fill(int x, int y, int group = 1) const { session->SetCell(x, y, group); }
    // The block at (x, y) carries feature `type`, as a settled game holds it.
    void Feature(int x, int y, CollectFeatureType type) const { session->SetFeature(x, y, type); }

    // A full board but its corner cell and a tray of `tray` that fits nowhere, judged: the
    // game is found blocked and its blocked wait is over (the continue offer open, or the
    // game over begun).
    void BlockTheBoard(const std::vector<std::string>& tray = {"o9", "o9", "o9"}) {
        FillAllBut({{0, 0}});
        SetTray(tray);
        session->JudgeTray(true);
        engine.Advance(0.55f, kFrame);
    }

    // Gives tray slot `slot` the pattern `id` in its table orientation ("" empties the slot).
    void SetTray(int slot, const std::string& id) { ASSERT_TRUE(session->SetPiece(slot, id)) << id; }
    void SetTray(const std::vector<std::string>& ids) {
        for (size_t i = 0; i < ids.size(); ++i) SetTray(static_cast<int>(i), ids[i]);
    }

    // Puts the piece of `slot` with its pivot on cell (x, y), as a release over a fitting
    // place does.
    void PutAt(int slot, int x, int y) {
        ASSERT_NE(session->generateBlocks[static_cast<size_t>(slot)], nullptr) << "slot " << slot;
        const MoveResult r = GameCommands(*session).Put(slot, x, y);
        ASSERT_TRUE(r.taken()) << r.text;
    }

    eng::Engine engine;
    std::unique_ptr<User> user;
    GameManager* session = nullptr;
    const GameManager* constSession = nullptr;
    RecordingTopHud topHud{constSession};
    RecordingBlockGen blockGen;
    TestContinueView* continueView = nullptr;
    TestGameOverView* overView = nullptr;
    TestRewardView* rewardView = nullptr;
    std::unique_ptr<TestScreens> screens;  // after the engine: gone before it
    TestScreens* views = nullptr;
};

}  // namespace tenfold::testing
