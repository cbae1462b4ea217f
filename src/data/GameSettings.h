// The player's four switches, each an integer entry of the preference store (1 on, 0 off,
// never set: on). Nothing is cached: every read goes to the store, so a change is seen by
// every reader at once. Any stored value other than 1 reads as off.
#pragma once

#include <string>

#include "data/CurrentPrefs.h"
#include "engine/PreferenceStore.h"

namespace tenfold {

class GameSettings {
public:
    static constexpr const char* KEY_BGM = "setting.bgm";
    static constexpr const char* KEY_SE = "setting.se";
    static constexpr const char* KEY_HAPTIC = "setting.haptic";
    static constexpr const char* KEY_PUSH = "setting.push";

    // Background music.
    static bool bgm(const eng::PreferenceStore& store = CurrentPrefs()) { return Read(store, KEY_BGM); }
    static void SetBgm(bool on, eng::PreferenceStore& store = CurrentPrefs()) { Write(store, KEY_BGM, on); }
    // Sound effects.
    static bool se(const eng::PreferenceStore& store = CurrentPrefs()) { return Read(store, KEY_SE); }
    static void SetSe(bool on, eng::PreferenceStore& store = CurrentPrefs()) { Write(store, KEY_SE, on); }
    // The haptic pulse on line clears.
    static bool haptic(const eng::PreferenceStore& store = CurrentPrefs()) { return Read(store, KEY_HAPTIC); }
    static void SetHaptic(bool on, eng::PreferenceStore& store = CurrentPrefs()) { Write(store, KEY_HAPTIC, on); }
    // The reminder switch of the options screen.
    static bool push(const eng::PreferenceStore& store = CurrentPrefs()) { return Read(store, KEY_PUSH); }
    static void SetPush(bool on, eng::PreferenceStore& store = CurrentPrefs()) { Write(store, KEY_PUSH, on); }

private:
    static bool Read(const eng::PreferenceStore& store, const char* key) { return store.GetInt(key, 1) == 1; }
    static void Write(eng::PreferenceStore& store, const char* key, bool on) { store.SetInt(key, on ? 1 : 0); }
};

}  // namespace tenfold
