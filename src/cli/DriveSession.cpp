#include "cli/DriveSession.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "app/AppMain.h"
#include "services/AppRemoteConfig.h"
#include "services/ads/AdsManager.h"
#include "services/ads/AdsReward.h"
#include "app/ads/HouseAdNetwork.h"
#include "board/Board.h"
#include "board/BoardCell.h"
#include "cli/DriveState.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/RenderQueue.h"
#include "engine/Scene.h"
#include "engine/UISystem.h"
#include "engine/UIWidgets.h"
#include "game/GameManager.h"
#include "pieces/BlockGenerator.h"
#include "pieces/BlockPattern.h"
#include "pieces/BlockSet.h"
#include "pieces/GameInput.h"
#include "ui/UIViewManager.h"

namespace tenfold::cli {

using nlohmann::json;

namespace {

json Ok() { return json{{"ok", true}}; }

// The name of a command that changes the game by hand (not by a move), or null.
const char* HandEdit(DriveVerb verb) {
    switch (verb) {
        case DriveVerb::SetTray: return "set-tray";
        case DriveVerb::Fill: return "fill";
        case DriveVerb::FillRow: return "fill-row";
        case DriveVerb::FillCol: return "fill-col";
        case DriveVerb::ClearBoard: return "clear-board";
        case DriveVerb::Attach: return "attach";
        case DriveVerb::Grant: return "grant";
        default: return nullptr;
    }
}

// Visible, active buttons that a click would reach, front-most first.
std::vector<eng::GameObject*> ClickableButtons(eng::Engine& engine) {
    std::vector<eng::GameObject*> buttons;
    engine.scene().ForEachObject([&](eng::GameObject* object) {
        if (object->GetComponent<eng::Button>() && engine.ui().IsClickable(object)) buttons.push_back(object);
    });
    // Drawing order of each button (its own graphic, else the last of its children's);
    // the UI's hit test walks the list from its end, so later is nearer the front.
    eng::RenderQueue queue;
    queue.Build(engine);
    const auto& items = queue.items();
    const auto depth = [&](const eng::GameObject* button) {
        long found = -1;
        for (size_t i = 0; i < items.size(); ++i) {
            for (const eng::GameObject* o = items[i].object; o; o = o->parent()) {
                if (o == button) {
                    found = static_cast<long>(i);
                    break;
                }
            }
        }
        return found;
    };
    std::vector<std::pair<long, eng::GameObject*>> ordered;
    for (eng::GameObject* b : buttons) ordered.emplace_back(depth(b), b);
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    buttons.clear();
    for (const auto& [d, b] : ordered) buttons.push_back(b);
    return buttons;
}

}  // namespace

DriveSession::DriveSession(eng::Engine& engine, eng::HeadlessSettings settings)
    : engine_(engine), backend_(engine, settings) {}

json DriveSession::Error(const std::string& message) { return json{{"ok", false}, {"error", message}}; }

std::optional<json> DriveSession::ExecuteLine(std::string_view line) {
    const DriveParse parsed = ParseDriveCommand(line);
    if (parsed.ignored()) return std::nullopt;
    if (!parsed.ok()) return Error(parsed.error);
    return Execute(parsed.command);
}

int DriveSession::Run(std::istream& script, std::ostream& out) {
    int failures = 0;
    std::string line;
    while (!quit_ && std::getline(script, line)) {
        std::optional<json> answer;
        try {
            answer = ExecuteLine(line);
        } catch (const std::exception& e) {
            // A command that trips over the game's state answers; the driver carries on.
            eng::log::Error(std::string("drive: command failed: ") + e.what());
            answer = Error(std::string("command failed: ") + e.what());
        }
        if (!answer) continue;
        if (!answer->value("ok", false)) ++failures;
        out << answer->dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
        out.flush();
    }
    return failures;
}

json DriveSession::Execute(const DriveCommand& c) {
    if (recording_) {
        if (const char* edit = HandEdit(c.verb)) {
            return Error(std::string(edit) + ": not while the games are recorded (--record): a replay could not make the change");
        }
    }
    switch (c.verb) {
        case DriveVerb::State: {
            json state = DriveState::Serialize(engine_);
            state["ok"] = true;
            return state;
        }
        case DriveVerb::Step:
            backend_.Advance(c.seconds);
            return json{{"ok", true}, {"time", engine_.time().time}};
        case DriveVerb::NewGame: return NewGame();
        case DriveVerb::SetTray: return SetTray(c);
        case DriveVerb::Fill:
        case DriveVerb::FillRow:
        case DriveVerb::FillCol: return Fill(c);
        case DriveVerb::ClearBoard: return ClearBoard();
        case DriveVerb::Attach: return Attach(c);
        case DriveVerb::Drag: return Drag(c);
        case DriveVerb::TapPiece: return TapPiece(c);
        case DriveVerb::Tap: return Tap(c);
        case DriveVerb::Buttons: return Buttons();
        case DriveVerb::Key: return Key(c);
        case DriveVerb::Pad: return Pad(c);
        case DriveVerb::Wheel: return Wheel(c);
        case DriveVerb::Grant: return Grant(c);
        case DriveVerb::Ad: return Ad(c);
        case DriveVerb::Pref: return Pref(c);
        case DriveVerb::Clock: return Clock(c);
        case DriveVerb::RemoteConfig: return RemoteConfig();
        case DriveVerb::Quit:
            quit_ = true;
            return Quit();
    }
    return Error("unknown command");
}

// --- the game ------------------------------------------------------------------------------------

json DriveSession::NewGame() {
    AppMain* app = AppMain::instance();
    if (!app) return Error("new-game: there is no application root in this scene");
    // The game-over and pause screens close themselves before they start a game; from the
    // lobby (or any other screen) the driver closes what is open the same way.
    if (UIViewManager* views = UIViewManager::instance()) {
        for (const std::string& name : views->OpenViews()) views->Close(name);
    }
    app->GameStart();
    if (!app->currentGame()) return Error("new-game: the game-session template is missing");
    const double until = engine_.time().time + NEW_GAME_WAIT_LIMIT;
    const auto dealt = [] {
        const GameManager* game = GameManager::instance();
        if (!game || !game->IsPlaying()) return false;
        for (int i = 0; i < GameManager::TRAY_SIZE; ++i) {
            if (game->generateBlocks[static_cast<size_t>(i)]) return true;
        }
        return false;
    };
    while (!dealt()) {
        if (engine_.time().time >= until) return Error("new-game: no tray was dealt within 10 s of the start");
        backend_.Step();
    }
    return json{{"ok", true}, {"time", engine_.time().time}};
}

GameManager* DriveSession::Game(std::string* error) const {
    GameManager* game = GameManager::instance();
    if (!game || !game->board) {
        *error = "no game is running (start one with new-game)";
        return nullptr;
    }
    return game;
}

json DriveSession::SetTray(const DriveCommand& c) {
    std::string error;
    GameManager* game = Game(&error);
    if (!game) return Error("set-tray: " + error);
    // Between the lobby's Play and the end of the entrance the session exists but has not
    // dealt: its tray is not built yet.
    if (!game->isStarted() || !game->IsPlaying()) {
        return Error("set-tray: the game is not dealing yet (its entrance is still playing); step first");
    }
    // The game deals only when a move can follow: after a put, a Refresh or a continue. A deal
    // by hand while the input is held (a clear under way, the tray found blocked with the
    // continue offer or the end on their way, the offer open, the game over) would judge the
    // tray once more and start a second offer or end behind the first.
    if (game->gameOver() || game->continueOffered() || (game->gameInput() && game->gameInput()->isInputLock())) {
        return Error("set-tray: the game's input is held (a line clear, the continue offer or the end of the game); step first");
    }
    // Dealt by the game's rules as a deal deals, these patterns in their file's orientation.
    std::array<std::string, GameManager::TRAY_SIZE> ids;
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = c.patternIds[i];
    std::string why;
    if (!game->DealTray(ids, &why)) return Error("set-tray: " + why);
    json tray = json::array();
    for (BlockSet* piece : game->generateBlocks) tray.push_back(DriveState::Piece(*game, piece));
    return json{{"ok", true}, {"tray", tray}};
}

json DriveSession::Fill(const DriveCommand& c) {
    std::string error;
    GameManager* game = Game(&error);
    const char* verb = c.verb == DriveVerb::Fill ? "fill" : c.verb == DriveVerb::FillRow ? "fill-row" : "fill-col";
    if (!game) return Error(std::string(verb) + ": " + error);
    const auto put = [&](int x, int y) { game->SetCell(x, y, c.group); };
    const auto kept = [&](int i) { return std::find(c.except.begin(), c.except.end(), i) != c.except.end(); };
    for (int i = 0; i < BOARD_SIZE; ++i) {
        if (c.verb == DriveVerb::FillRow && !kept(i)) put(i, c.row);
        if (c.verb == DriveVerb::FillCol && !kept(i)) put(c.col, i);
    }
    if (c.verb == DriveVerb::Fill) put(c.col, c.row);
    return json{{"ok", true}, {"board", DriveState::Board(game)}};
}

json DriveSession::ClearBoard() {
    std::string error;
    GameManager* game = Game(&error);
    if (!game) return Error("clear-board: " + error);
    for (int y = 0; y < BOARD_SIZE; ++y) {
        for (int x = 0; x < BOARD_SIZE; ++x) game->SetCell(x, y, 0);
    }
    return json{{"ok", true}, {"board", DriveState::Board(game)}};
}

json DriveSession::Attach(const DriveCommand& c) {
    std::string error;
    GameManager* game = Game(&error);
    if (!game) return Error("attach: " + error);
    BoardCell* cell = game->board->FindCell(c.row, c.col);
    if (!cell || !cell->isPut) {
        return Error("attach: cell " + std::to_string(c.col) + "," + std::to_string(c.row) + " is empty");
    }
    // Landed as a feature box's feature lands (one that goes off as it lands goes off).
    game->LandFeature(static_cast<CollectFeatureType>(c.feature), Bitboard::Index(c.col, c.row));
    return Ok();
}

// --- screens -------------------------------------------------------------------------------------

json DriveSession::Tap(const DriveCommand& c) {
    for (eng::GameObject* button : ClickableButtons(engine_)) {
        if (button->name() != c.name) continue;
        if (!engine_.ui().Click(button)) break;
        backend_.Step();
        return Ok();
    }
    return Error("tap: no visible, active button named '" + c.name + "'");
}

json DriveSession::Buttons() {
    json names = json::array();
    for (eng::GameObject* button : ClickableButtons(engine_)) names.push_back(button->name());
    return json{{"ok", true}, {"buttons", names}};
}

// --- keys, gamepad and wheel ------------------------------------------------------------------

json DriveSession::Focus() const {
    const eng::UIFocus& focus = engine_.ui().focus();
    const eng::GameObject* focused = focus.ringVisible() ? focus.focused() : nullptr;
    return focused ? json(focused->name()) : json(nullptr);
}

json DriveSession::Key(const DriveCommand& c) {
    backend_.PressKey(c.key, c.shift);
    return json{{"ok", true}, {"focus", Focus()}};
}

json DriveSession::Pad(const DriveCommand& c) {
    if (c.stick) {
        backend_.PushStick(c.pad);
    } else {
        backend_.PressPad(c.pad);
    }
    return json{{"ok", true}, {"focus", Focus()}};
}

json DriveSession::Wheel(const DriveCommand& c) {
    const eng::Vec2 centre{static_cast<float>(backend_.screenWidth()) * 0.5f,
                           static_cast<float>(backend_.screenHeight()) * 0.5f};
    backend_.Wheel({0.f, static_cast<float>(c.wheel)}, centre);
    return Ok();
}

// --- the profile, services and store --------------------------------------------------------------

json DriveSession::Grant(const DriveCommand& c) {
    AppMain* app = AppMain::instance();
    if (!app) return Error("grant: there is no player profile (no application root)");
    User& user = app->user();
    user.AddGameItem(c.item, c.count);
    if (GameManager* game = GameManager::instance()) game->UpdateHudUI();
    return json{{"ok", true}, {"item", ItemName(c.item)}, {"count", user.GetGameItem(c.item)}};
}

json DriveSession::Ad(const DriveCommand& c) {
    auto* house = AdsManager::HasNetwork() ? dynamic_cast<HouseAdNetwork*>(&AdsManager::network()) : nullptr;
    if (!house) return Error("ad: the installed ad network is not the local house-ad network");
    if (c.ad == AdAnswer::Unavailable) {
        house->SetNextRewardOutcome(HouseAdNetwork::RewardOutcome::Unavailable);
        return json{{"ok", true}, {"time", engine_.time().time}};
    }
    // The answer is meant for an ad the script is about to show, so one has to be there to
    // show: the network starts a moment after launch and loads the next ad a moment after
    // the last one closed (or its countdown is still running). Step until one is ready.
    const double until = engine_.time().time + AD_READY_WAIT_LIMIT;
    const auto ready = [house] {
        const AdsReward* reward = AdsManager::reward;
        return reward && house->IsRewardedAdReady(reward->adUnitId);
    };
    while (!ready()) {
        if (engine_.time().time >= until) return Error("ad: no rewarded ad became ready within 10 s");
        backend_.Step();
    }
    house->SetNextRewardOutcome(c.ad == AdAnswer::Reward ? HouseAdNetwork::RewardOutcome::Reward
                                                         : HouseAdNetwork::RewardOutcome::Close);
    return json{{"ok", true}, {"time", engine_.time().time}};
}

json DriveSession::Pref(const DriveCommand& c) {
    const eng::PreferenceStore& prefs = engine_.prefs();
    const auto number = prefs.FindInt(c.name);
    const auto text = prefs.FindString(c.name);
    return json{{"ok", true},
                {"key", c.name},
                {"int", number ? json(*number) : json(nullptr)},
                {"text", text ? json(*text) : json(nullptr)}};
}

json DriveSession::Clock(const DriveCommand& c) {
    eng::Platform& platform = engine_.platform();
    if (!c.clock) {
        platform.SetClock({});
        return Ok();
    }
    // The set moment, then on with game time.
    const auto start = c.clock->ToTimePoint();
    const double since = engine_.time().time;
    eng::Engine* engine = &engine_;
    platform.SetClock([start, since, engine] {
        const auto elapsed = std::chrono::duration<double>(engine->time().time - since);
        return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
    });
    return json{{"ok", true}, {"now", eng::LocalTime::FromTimePoint(platform.Now()).ToTicks()}};
}

std::string DriveSession::SaveProgress(eng::PreferenceStore& prefs) {
    prefs.Save();
    if (prefs.IsPersistent() || prefs.statusMessage().empty()) return {};
    return "progress could not be saved: " + prefs.statusMessage();
}

// Quitting says whether the progress is on the device: a run whose writes failed must not
// end as if all were well.
json DriveSession::Quit() {
    const std::string unsaved = SaveProgress(engine_.prefs());
    return unsaved.empty() ? Ok() : Error(unsaved);
}

json DriveSession::RemoteConfig() {
    // The fetch runs beside the game (the lobby starts it); wait for it to land, so that
    // what the answer shows is what the game goes on with.
    AppRemoteConfig& config = AppRemoteConfig::instance();
    if (!config.WaitForFetch(REMOTE_CONFIG_WAIT_LIMIT)) {
        return Error("remote-config: the fetch did not end within 15 s");
    }
    return json{{"ok", true},
                {AppRemoteConfig::KEY_GAME_LEVEL_TYPE, config.gameLevelType()},
                {AppRemoteConfig::KEY_BLOCK_LEVEL_5, config.blockLevel5()},
                {AppRemoteConfig::KEY_BONUS_COL_BLOCK, config.bonusColBlock()}};
}

}  // namespace tenfold::cli
