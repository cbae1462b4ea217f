/*
 * Keeps one game as text under a single preference key, where an empty string means no game, and
 * moves text that fails to parse to a second key so that the next read finds nothing.
 */
#include "game/GameSave.h"

#include "engine/Log.h"
#include "engine/PreferenceStore.h"

namespace tenfold {

bool GameSave::HasSavedGame(const eng::PreferenceStore& store) { return !store.GetString(KEY, "").empty(); }

void GameSave::Write(eng::PreferenceStore& store, const std::string& stateText) { store.SetString(KEY, stateText); }

void GameSave::Clear(eng::PreferenceStore& store) {
    if (store.HasKey(KEY)) store.DeleteKey(KEY);
}

std::optional<GameState> GameSave::Read(eng::PreferenceStore& store, std::string* why) {
    const std::string text = store.GetString(KEY, "");
    if (text.empty()) return std::nullopt;
    try {
        return GameState::FromText(text);
    } catch (const GameStateError& e) {
        if (why) *why = e.what();
        SetAside(store, e.what());
        return std::nullopt;
    }
}

void GameSave::SetAside(eng::PreferenceStore& store, const std::string& why) {
    const std::string text = store.GetString(KEY, "");
    // Copied before Clear deletes it. With nothing under KEY, an earlier copy under ASIDE_KEY
    // stays as it was.
    if (!text.empty()) store.SetString(ASIDE_KEY, text);
    Clear(store);
    eng::log::Warning("saved game set aside under " + std::string(ASIDE_KEY) + " (" + why + "); a new game starts");
}

}  // namespace tenfold
