#include "app/LocalGameServicesPlatform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/ServiceOverlay.h"
#include "app/SqliteStatement.h"
#include "data/GameConst.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"

namespace tenfold {
namespace {

constexpr size_t kListedLines = 14;

std::string LocalPlayerName() {
    const char* user = std::getenv("USER");
    return user && *user ? user : "Player";
}

bool Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    eng::log::Warning(std::string("Game services store: ") + (message ? message : "error"));
    sqlite3_free(message);
    return false;
}

}  // namespace

LocalGameServicesPlatform::LocalGameServicesPlatform(std::filesystem::path database)
    : path_(std::move(database)), playerName_(LocalPlayerName()) {}

LocalGameServicesPlatform::~LocalGameServicesPlatform() {
    if (auto* screen = screen_.get()) screen->scene().Destroy(screen);
    sqlite3_close(db_);
}

sqlite3* LocalGameServicesPlatform::Db() {
    if (opened_) return db_;
    opened_ = true;
    std::filesystem::path path = path_;
    if (path.empty()) {
        if (eng::Engine* engine = eng::Engine::Current()) path = engine->platform().dataDir() / FILE_NAME;
    }
    const auto open = [this](const std::string& where) {
        sqlite3_close(db_);
        db_ = nullptr;
        if (sqlite3_open_v2(where.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            return false;
        }
        sqlite3_busy_timeout(db_, 2000);
        return Exec(db_, "CREATE TABLE IF NOT EXISTS scores (leaderboard TEXT NOT NULL, player TEXT NOT NULL, "
                         "score INTEGER NOT NULL, PRIMARY KEY (leaderboard, player))") &&
               Exec(db_, "CREATE TABLE IF NOT EXISTS achievements (id TEXT PRIMARY KEY, progress REAL NOT NULL)");
    };
    if (!path.empty()) {
        std::error_code ec;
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
    signedIn_ = outcome_ == SignInOutcome::Succeed;
    if (done) done(signedIn_);
}

void LocalGameServicesPlatform::ReportScore(const std::string& leaderboardId, int64_t score, Done done) {
    bool ok = false;
    if (signedIn_) {
        SqliteStatement st(Db(), "INSERT INTO scores (leaderboard, player, score) VALUES (?, ?, ?) "
                                 "ON CONFLICT (leaderboard, player) DO UPDATE SET score = MAX(score, excluded.score)");
        if (st) {
            st.Bind(1, leaderboardId);
            st.Bind(2, playerName_);
            st.Bind(3, score);
            ok = st.Done();
        }
    }
    if (done) done(ok);
}

void LocalGameServicesPlatform::ReportProgress(const std::string& achievementId, double progress, Done done) {
    bool ok = false;
    if (signedIn_) {
        SqliteStatement st(Db(), "INSERT INTO achievements (id, progress) VALUES (?, ?) "
                                 "ON CONFLICT (id) DO UPDATE SET progress = MAX(progress, excluded.progress)");
        if (st) {
            st.Bind(1, achievementId);
            st.Bind(2, std::clamp(progress, 0.0, 100.0));
            ok = st.Done();
        }
    }
    if (done) done(ok);
}

std::vector<LocalGameServicesPlatform::ScoreEntry> LocalGameServicesPlatform::Leaderboard(
    const std::string& leaderboardId) {
    std::vector<ScoreEntry> entries;
    SqliteStatement st(Db(), "SELECT player, score FROM scores WHERE leaderboard = ? ORDER BY score DESC, player");
    if (!st) return entries;
    st.Bind(1, leaderboardId);
    while (st.Row()) entries.push_back({st.Text(0), st.Int(1)});
    return entries;
}

std::vector<LocalGameServicesPlatform::AchievementEntry> LocalGameServicesPlatform::Achievements() {
    std::vector<AchievementEntry> entries;
    const auto add = [&entries](const std::string& id) {
        if (id.empty()) return;
        for (const auto& e : entries) {
            if (e.id == id) return;
        }
        entries.push_back({id, 0.0});
    };
    for (const auto& id : GameConst::GameServices::ACHIVEMENTS_LEVEL()) add(id);
    for (const auto& id : GameConst::GameServices::ACHIVEMENTS_COLLECT()) add(id);
    SqliteStatement st(Db(), "SELECT id, progress FROM achievements ORDER BY id");
    while (st.Row()) {
        const std::string id = st.Text(0);
        add(id);
        for (auto& e : entries) {
            if (e.id == id) e.progress = st.Real(1);
        }
    }
    return entries;
}

void LocalGameServicesPlatform::ShowLeaderboardUI(const std::string& leaderboardId) {
    std::vector<std::string> lines;
    int rank = 0;
    for (const auto& entry : Leaderboard(leaderboardId)) {
        lines.push_back(std::to_string(++rank) + ".  " + entry.player + "   " + std::to_string(entry.score));
    }
    if (lines.empty()) lines.push_back("No scores yet");
    OpenScreen(LEADERBOARD_VIEW, "Leaderboard", lines);
}

void LocalGameServicesPlatform::ShowAchievementsUI() {
    std::vector<std::string> lines;
    for (const auto& entry : Achievements()) {
        char progress[16];
        std::snprintf(progress, sizeof progress, "%3.0f%%", entry.progress);
        lines.push_back((entry.progress >= 100.0 ? "[x] " : "[ ] ") + entry.id + "   " + progress);
    }
    OpenScreen(ACHIEVEMENTS_VIEW, "Achievements", lines);
}

void LocalGameServicesPlatform::OpenScreen(const std::string& name, const std::string& title,
                                           const std::vector<std::string>& lines) {
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) {
        eng::log::Info("Game services: no screen to show " + title + " on");
        return;
    }
    if (auto* old = screen_.get()) engine->scene().DestroyImmediate(old);
    eng::GameObject* screen = ServiceOverlay::Create(*engine, name, title, {0.05f, 0.07f, 0.12f, 0.96f}, [this] {
        if (auto* open = screen_.get()) open->scene().Destroy(open);
    });
    const size_t shown = std::min(lines.size(), kListedLines);
    for (size_t i = 0; i < shown; ++i) {
        ServiceOverlay::AddText(screen, name + ".line" + std::to_string(i), lines[i],
                                {0.f, 620.f - 100.f * static_cast<float>(i)}, 44.f);
    }
    if (lines.size() > shown) {
        ServiceOverlay::AddText(screen, name + ".more", "+" + std::to_string(lines.size() - shown) + " more",
                                {0.f, 620.f - 100.f * static_cast<float>(shown)}, 40.f);
    }
    screen_ = screen;
}

}  // namespace tenfold
