/*
 * Keeps scores and achievement progress in an SQLite database and draws them as full-screen lists.
 * The database is opened by the first call that needs it, through Db(), and a failed file falls
 * back to a database in memory. Reports are written only while signed in, as single upserts that
 * never lower a stored value, and their callbacks run before the call returns. Each screen first
 * reads its entries, then replaces the open screen through OpenScreen and fills a ServiceOverlay
 * list.
 */
#include "app/LocalGameServicesPlatform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/ServiceOverlay.h"
#include "services/SqliteStatement.h"
#include "content/StringTable.h"
#include "content/StringUtil.h"
#include "data/GameConst.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "ui/UIKit.h"

namespace tenfold {
namespace {

constexpr float kRowWidth = 900.f;
constexpr float kScoreRow = 150.f;
constexpr float kAchievementRow = 210.f;
constexpr float kRowGap = 24.f;
constexpr eng::Color kOwnRow{1.f, 0.88f, 0.45f, 0.95f};  // the local player's row, golden
constexpr eng::Color kDoneRow{0.80f, 1.f, 0.72f, 0.9f};  // a reached achievement

// "2024-05-06" in local time; empty for an unknown date.
std::string FormatDate(int64_t seconds) {
    // Zero stands for an unknown date, so it gives an empty text instead of a day in 1970.
    if (seconds <= 0) return {};
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// Without a loaded string table this gives an empty text, so callers need no check of their own.
std::string Text(const char* id) { return StringTable::IsLoaded() ? StringTable::Get(id) : std::string(); }

// The y of row `i` of rows `step` apart, from the top of a list `height` tall.
float RowY(float height, float step, size_t i) {
    // `height` must include the padding at both ends. Three score rows have a step of 174, so the
    // padded height is 522 plus twice the padding, and the row centres come out at 174, 0 and -174
    // whatever the padding is.
    return height * 0.5f - ServiceOverlay::LIST_PADDING - step * (static_cast<float>(i) + 0.5f);
}

// An unset or empty USER gives "Player". The name is part of the key of the scores table, so a
// different name starts a separate row.
std::string LocalPlayerName() {
    const char* user = std::getenv("USER");
    return user && *user ? user : "Player";
}

bool Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    eng::log::Warning(std::string("Game services store: ") + (message ? message : "error"));
    // SQLite allocates the message and the caller has to free it; sqlite3_free accepts null.
    sqlite3_free(message);
    return false;
}

}  // namespace

LocalGameServicesPlatform::LocalGameServicesPlatform(std::filesystem::path database)
    : path_(std::move(database)), playerName_(LocalPlayerName()) {}

LocalGameServicesPlatform::~LocalGameServicesPlatform() {
    // The screen's close callback holds this object, so the screen is given up together with it.
    // Closing a null database handle below does nothing.
    if (auto* screen = screen_.get()) screen->scene().Destroy(screen);
    sqlite3_close(db_);
}

sqlite3* LocalGameServicesPlatform::Db() {
    if (opened_) return db_;
    // Set before the attempt, so the database is chosen once: later calls return the same handle,
    // or null if even the memory database failed. Without a path or an engine at that first call,
    // this object stays in memory for its whole life.
    opened_ = true;
    std::filesystem::path path = path_;
    if (path.empty()) {
        if (eng::Engine* engine = eng::Engine::Current()) path = engine->platform().dataDir() / FILE_NAME;
    }
    const auto open = [this](const std::string& where) {
        // SQLite can leave a handle behind even when opening fails, and a file may open but then
        // refuse its tables. Closing first lets the lambda run a second time for the memory
        // database without leaking the earlier handle.
        sqlite3_close(db_);
        db_ = nullptr;
        if (sqlite3_open_v2(where.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            return false;
        }
        // Waits up to two seconds for a lock held by another connection before a statement fails
        // as busy.
        sqlite3_busy_timeout(db_, 2000);
        if (!Exec(db_, "CREATE TABLE IF NOT EXISTS scores (leaderboard TEXT NOT NULL, player TEXT NOT NULL, "
                       "score INTEGER NOT NULL, achieved_at INTEGER NOT NULL DEFAULT 0, "
                       "PRIMARY KEY (leaderboard, player))") ||
            !Exec(db_, "CREATE TABLE IF NOT EXISTS achievements (id TEXT PRIMARY KEY, progress REAL NOT NULL)")) {
            return false;
        }
        // A file from before the scores had dates gets the column; their dates stay unknown.
        SqliteStatement has(db_, "SELECT COUNT(*) FROM pragma_table_info('scores') WHERE name = 'achieved_at'");
        // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so the count is 0 only for
        // one made without the column and 1 otherwise. The added column's default of 0 is shown as
        // a blank date.
        if (has.Row() && has.Int(0) == 0) {
            return Exec(db_, "ALTER TABLE scores ADD COLUMN achieved_at INTEGER NOT NULL DEFAULT 0");
        }
        return true;
    };
    if (!path.empty()) {
        std::error_code ec;
        // The error code keeps this from throwing; if the directory could not be made, opening the
        // file fails next and leads to the fallback.
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        if (open(path.string())) return db_;
        eng::log::Warning("Game services: cannot use " + path.string() + "; scores are kept for this run only");
    }
    if (!open(":memory:")) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    return db_;
}

void LocalGameServicesPlatform::Activate() { eng::log::Info("Game services: local platform active"); }

void LocalGameServicesPlatform::Authenticate(Done done) {
    // Cancel and Fail both answer false, and either also ends a sign-in that was already in force.
    signedIn_ = outcome_ == SignInOutcome::Succeed;
    if (done) done(signedIn_);
}

void LocalGameServicesPlatform::ReportScore(const std::string& leaderboardId, int64_t score, Done done) {
    bool ok = false;
    if (signedIn_) {
        // In the update, plain `score` and `achieved_at` are the stored values and `excluded`
        // holds the new ones; both expressions see the row as it was before the update. With 500
        // stored, a report of 400 changes nothing, 700 replaces score and date, and another 500
        // keeps the earlier date.
        SqliteStatement st(Db(), "INSERT INTO scores (leaderboard, player, score, achieved_at) VALUES (?, ?, ?, ?) "
                                 "ON CONFLICT (leaderboard, player) DO UPDATE SET score = MAX(score, excluded.score), "
                                 "achieved_at = CASE WHEN excluded.score > score THEN excluded.achieved_at "
                                 "ELSE achieved_at END");
        // A statement that could not be prepared, for example without a database, leaves `ok`
        // false, so the caller is told the report failed.
        if (st) {
            st.Bind(1, leaderboardId);
            st.Bind(2, playerName_);
            st.Bind(3, score);
            st.Bind(4, static_cast<int64_t>(std::time(nullptr)));
            ok = st.Done();
        }
    }
    if (done) done(ok);
}

void LocalGameServicesPlatform::ReportProgress(const std::string& achievementId, double progress, Done done) {
    bool ok = false;
    if (signedIn_) {
        // The highest progress wins: reporting 40 after 60 leaves 60, so reports may arrive in any
        // order.
        SqliteStatement st(Db(), "INSERT INTO achievements (id, progress) VALUES (?, ?) "
                                 "ON CONFLICT (id) DO UPDATE SET progress = MAX(progress, excluded.progress)");
        if (st) {
            st.Bind(1, achievementId);
            // Limits what is stored to 0..100; a report of 130 is kept as 100 and counts as
            // reached.
            st.Bind(2, std::clamp(progress, 0.0, 100.0));
            ok = st.Done();
        }
    }
    if (done) done(ok);
}

std::vector<LocalGameServicesPlatform::ScoreEntry> LocalGameServicesPlatform::Leaderboard(
    const std::string& leaderboardId) {
    std::vector<ScoreEntry> entries;
    // Equal scores are ordered by player name, which keeps their ranks the same from one reading
    // to the next.
    SqliteStatement st(Db(), "SELECT player, score, achieved_at FROM scores WHERE leaderboard = ? "
                             "ORDER BY score DESC, player");
    // A failed query gives the same empty list as a board without scores, and the screen shows
    // both alike.
    if (!st) return entries;
    st.Bind(1, leaderboardId);
    while (st.Row()) entries.push_back({st.Text(0), st.Int(1), st.Int(2)});
    return entries;
}

std::vector<LocalGameServicesPlatform::AchievementEntry> LocalGameServicesPlatform::Achievements() {
    std::vector<AchievementEntry> entries;
    // Skips empty ids and ids already listed, so each achievement gets one row even if the
    // settings repeat it or the database holds it too.
    const auto add = [&entries](const std::string& id) {
        if (id.empty()) return;
        for (const auto& e : entries) {
            if (e.id == id) return;
        }
        entries.push_back({id, 0.0});
    };
    for (const auto& id : GameConst::GameServices::ACHIVEMENTS_LEVEL()) add(id);
    // The first animal is everyone's from the start: the game reports no achievement for it.
    const auto& collect = GameConst::GameServices::ACHIVEMENTS_COLLECT();
    for (size_t i = 1; i < collect.size(); ++i) add(collect[i]);
    SqliteStatement st(Db(), "SELECT id, progress FROM achievements ORDER BY id");
    while (st.Row()) {
        const std::string id = st.Text(0);
        // Ids known from the settings are already present and keep their place; other stored ids
        // are appended in id order. Listed achievements without a stored row stay at 0.
        add(id);
        for (auto& e : entries) {
            if (e.id == id) e.progress = st.Real(1);
        }
    }
    return entries;
}

LocalGameServicesPlatform::AchievementText LocalGameServicesPlatform::Describe(const std::string& achievementId) {
    const auto& levels = GameConst::GameServices::ACHIVEMENTS_LEVEL();
    for (size_t i = 0; i < levels.size(); ++i) {
        // Index 0 gives level 5, index 1 level 10 and index 2 level 20.
        if (levels[i] != achievementId) continue;
        // The first is level 5, then every tenth level (see GameConst::LevelAchievement).
        const std::string level = std::to_string(i == 0 ? 5 : static_cast<int>(i) * 10);
        return {UIKit::Format(Text("achievement_level_name"), {level}),
                UIKit::Format(Text("achievement_level_desc"), {level})};
    }
    const auto& collect = GameConst::GameServices::ACHIVEMENTS_COLLECT();
    for (size_t i = 0; i < collect.size(); ++i) {
        if (collect[i] != achievementId) continue;
        // The string ids count from 1, so index 0 reads "collect_1".
        const std::string animal = Text(("collect_" + std::to_string(i + 1)).c_str());
        return {animal, UIKit::Format(Text("achievement_collect_desc"), {animal})};
    }
    // An id found in neither list is shown as its own name, with no description, so its row is
    // still readable.
    return {achievementId, {}};
}

void LocalGameServicesPlatform::ShowLeaderboardUI(const std::string& leaderboardId) {
    const std::vector<ScoreEntry> entries = Leaderboard(leaderboardId);
    eng::GameObject* screen = OpenScreen(LEADERBOARD_VIEW, "leaderboard_title");
    if (!screen) return;
    const std::string name = LEADERBOARD_VIEW;
    const float step = kScoreRow + kRowGap;
    // Counts at least one row, so an empty board still has room for its message.
    const float height = step * static_cast<float>(std::max<size_t>(entries.size(), 1));
    eng::GameObject* rows = ServiceOverlay::AddList(screen, height);
    if (entries.empty()) {
        UIKit::Label(rows, name + ".empty", "leaderboard_empty", {0.f, RowY(height + 80.f, step, 0)},
                     {kRowWidth, kScoreRow}, UIKit::LABEL_SIZE, UIKit::TEXT_ON_SKY)
            ->outline = true;
        return;
    }
    // The same padded height that AddList gives the content node; RowY has to measure from that
    // height for the rows to fit inside it.
    const float full = height + ServiceOverlay::LIST_PADDING * 2.f;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ScoreEntry& entry = entries[i];
        const std::string rowName = name + ".row" + std::to_string(i);
        eng::GameObject* row = UIKit::Row(rows, rowName, {0.f, RowY(full, step, i)}, {kRowWidth, kScoreRow});
        // Rows are matched by name alone, so changing the player name changes which row is marked.
        const bool own = entry.player == playerName_;
        if (own) row->GetComponent<eng::UIImage>()->color = kOwnRow;
        eng::UIText* rank = UIKit::Text(row, rowName + ".rank", std::to_string(i + 1), {-kRowWidth * 0.5f + 90.f, 0.f},
                                        {130.f, kScoreRow}, UIKit::TITLE_SIZE * 0.8f, UIKit::TEXT_DARK);
        rank->bold = true;
        const std::string you = Text("leaderboard_you");
        // If the "you" text is missing, the plain name is shown without empty brackets.
        const std::string who = own && !you.empty() ? entry.player + "  (" + you + ")" : entry.player;
        UIKit::Text(row, rowName + ".player", who, {-60.f, 28.f}, {460.f, 60.f}, UIKit::LABEL_SIZE, UIKit::TEXT_DARK)
            ->alignment = eng::TextAlignment::MiddleLeft;
        UIKit::Text(row, rowName + ".date", FormatDate(entry.achievedAt), {-60.f, -32.f}, {460.f, 50.f},
                    UIKit::SMALL_SIZE, UIKit::TEXT_MUTED)
            ->alignment = eng::TextAlignment::MiddleLeft;
        eng::UIText* score = UIKit::Text(row, rowName + ".score", StringUtil::SplitThousandNumber(entry.score),
                                         {kRowWidth * 0.5f - 170.f, 0.f}, {300.f, kScoreRow}, UIKit::TITLE_SIZE * 0.7f,
                                         UIKit::TEXT_DARK);
        score->bold = true;
        score->alignment = eng::TextAlignment::MiddleRight;
    }
}

void LocalGameServicesPlatform::ShowAchievementsUI() {
    const std::vector<AchievementEntry> entries = Achievements();
    eng::GameObject* screen = OpenScreen(ACHIEVEMENTS_VIEW, "achievement_title");
    if (!screen) return;
    const std::string name = ACHIEVEMENTS_VIEW;
    const float step = kAchievementRow + kRowGap;
    const float height = step * static_cast<float>(entries.size());
    eng::GameObject* rows = ServiceOverlay::AddList(screen, height);
    const float full = height + ServiceOverlay::LIST_PADDING * 2.f;
    constexpr float barWidth = 640.f;
    for (size_t i = 0; i < entries.size(); ++i) {
        const AchievementEntry& entry = entries[i];
        const AchievementText text = Describe(entry.id);
        const std::string rowName = name + ".row" + std::to_string(i);
        eng::GameObject* row = UIKit::Row(rows, rowName, {0.f, RowY(full, step, i)}, {kRowWidth, kAchievementRow});
        // Compares the stored value itself, not the rounded percentage shown in the row.
        const bool done = entry.progress >= 100.0;
        if (done) row->GetComponent<eng::UIImage>()->color = kDoneRow;
        // The common left edge of the row's texts, at -450 + 40 = -410. Texts are placed by their
        // centre, so the name, 800 wide, sits at left + 400 and the description, 880 wide, at left
        // + 440.
        const float left = -kRowWidth * 0.5f + 40.f;
        eng::UIText* title = UIKit::Text(row, rowName + ".name", text.name, {left + 400.f, 60.f}, {800.f, 64.f},
                                         UIKit::LABEL_SIZE, UIKit::TEXT_DARK);
        title->bold = true;
        title->alignment = eng::TextAlignment::MiddleLeft;
        UIKit::Text(row, rowName + ".desc", text.description, {left + 440.f, 0.f}, {880.f, 50.f}, UIKit::SMALL_SIZE,
                    UIKit::TEXT_MUTED)
            ->alignment = eng::TextAlignment::MiddleLeft;
        eng::GameObject* bar = UIKit::Node(row, rowName + ".bar", {left + barWidth * 0.5f, -62.f}, {barWidth, 36.f});
        bar->AddComponent<eng::UIImage>("Img/UI/Bar_Back")->raycastTarget = false;
        eng::GameObject* fillNode = UIKit::StretchNode(bar, rowName + ".bar.fill");
        auto* fill = fillNode->AddComponent<eng::UIImage>("Img/UI/Bar_Fill");
        fill->raycastTarget = false;
        fill->type = eng::ImageType::Filled;
        fill->fillMethod = eng::FillMethod::Horizontal;
        // The fill amount runs from 0 to 1, so a progress of 45 fills 0.45 of the bar. The clamp
        // also covers values already in the file that ReportProgress did not write.
        fill->SetFillAmount(static_cast<float>(std::clamp(entry.progress, 0.0, 100.0) / 100.0));
        char percent[16];
        // Rounds to whole percent: 99.6 reads as 100% although the row does not yet get the
        // reached colour.
        std::snprintf(percent, sizeof percent, "%.0f%%", std::clamp(entry.progress, 0.0, 100.0));
        eng::UIText* amount = UIKit::Text(row, rowName + ".percent", percent, {kRowWidth * 0.5f - 130.f, -62.f},
                                          {200.f, 60.f}, UIKit::LABEL_SIZE, UIKit::TEXT_DARK);
        amount->bold = true;
        amount->alignment = eng::TextAlignment::MiddleRight;
    }
}

eng::GameObject* LocalGameServicesPlatform::OpenScreen(const std::string& name, const std::string& titleId) {
    eng::Engine* engine = eng::Engine::Current();
    // Data can be kept without an engine, but nothing can be drawn; both screen methods return on
    // this null.
    if (!engine) {
        eng::log::Info("Game services: no screen to show " + name + " on");
        return nullptr;
    }
    // Removed before its successor is created, because a reopened screen uses the same object
    // names.
    if (auto* old = screen_.get()) engine->scene().DestroyImmediate(old);
    // The callback looks up screen_ when it is pressed, since the new screen does not exist yet
    // when the callback is made. It does nothing if the screen is already gone.
    eng::GameObject* screen = ServiceOverlay::Create(*engine, name, titleId, UIKit::LOBBY_BACKGROUND, [this] {
        if (auto* open = screen_.get()) open->scene().Destroy(open);
    });
    screen_ = screen;
    return screen;
}

}  // namespace tenfold
