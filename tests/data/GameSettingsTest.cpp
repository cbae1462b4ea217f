/*
 * Checks the four on/off settings against an in-memory preference store. One table pairs each
 * stored key with its getter and setter, so the same tests run over all of them. A missing key
 * reads as on, and a stored value reads as on only when it is 1.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/GameSettings.h"

namespace tenfold {
namespace {

// The lambdas pass the store explicitly, so no engine has to run.
struct Switch {
    const char* key;
    std::function<bool(const eng::PreferenceStore&)> get;
    std::function<void(bool, eng::PreferenceStore&)> set;
};

const Switch kSwitches[] = {
    {"setting.bgm", [](const eng::PreferenceStore& s) { return GameSettings::bgm(s); },
     [](bool on, eng::PreferenceStore& s) { GameSettings::SetBgm(on, s); }},
    {"setting.se", [](const eng::PreferenceStore& s) { return GameSettings::se(s); },
     [](bool on, eng::PreferenceStore& s) { GameSettings::SetSe(on, s); }},
    {"setting.haptic", [](const eng::PreferenceStore& s) { return GameSettings::haptic(s); },
     [](bool on, eng::PreferenceStore& s) { GameSettings::SetHaptic(on, s); }},
    {"setting.push", [](const eng::PreferenceStore& s) { return GameSettings::push(s); },
     [](bool on, eng::PreferenceStore& s) { GameSettings::SetPush(on, s); }},
};

TEST(GameSettings, FreshInstallHasEverySwitchOn) {
    eng::MemoryPreferenceStore store;
    for (const auto& s : kSwitches) EXPECT_TRUE(s.get(store)) << s.key;
}

// After one switch is turned off the others must still read on, which would fail if two shared a
// key.
TEST(GameSettings, SettersStoreOneOrZeroAndEveryReadGoesToTheStore) {
    for (const auto& s : kSwitches) {
        eng::MemoryPreferenceStore store;
        s.set(false, store);
        EXPECT_EQ(store.FindInt(s.key), 0) << s.key;
        EXPECT_FALSE(s.get(store)) << s.key;
        for (const auto& other : kSwitches) {
            // This compares pointers, not text, which is enough to skip the switch's own entry.
            if (other.key != s.key) {
                EXPECT_TRUE(other.get(store)) << other.key;
            }
        }
        s.set(true, store);
        EXPECT_EQ(store.FindInt(s.key), 1) << s.key;
        EXPECT_TRUE(s.get(store)) << s.key;
        // A change made straight in the store is seen at once: nothing is cached.
        store.SetInt(s.key, 0);
        EXPECT_FALSE(s.get(store)) << s.key;
    }
}

// The values 2, -1 and 100 show that the getter tests for exactly 1, not for non-zero.
TEST(GameSettings, AnyStoredValueOtherThanOneReadsAsOff) {
    for (const auto& s : kSwitches) {
        for (int32_t stored : {2, -1, 0, 100}) {
            eng::MemoryPreferenceStore store;
            store.SetInt(s.key, stored);
            EXPECT_FALSE(s.get(store)) << s.key << " = " << stored;
        }
    }
}

}  // namespace
}  // namespace tenfold
