// Settings fixed per build: ad SDK key and ad units, game-services identifiers, the three
// constants of the secure preferences, the support address and the two web-form links.
// They come from a JSON file, build_settings.json, installed with the game (config/ in the
// source tree); DefaultPath says where it is looked for.
// A missing or damaged file, or a missing or ill-typed member, is logged and the compiled-in
// development value is used instead, so the game always starts. docs/build-settings.md
// describes every member.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>
#include <string_view>

namespace tenfold {

class BuildSettings {
public:
    static constexpr size_t LEVEL_ACHIEVEMENT_COUNT = 11;
    static constexpr size_t COLLECT_ACHIEVEMENT_COUNT = 12;
    static constexpr size_t SALT_SIZE = 8;

    struct SecurePrefs {
        std::string salt;             // SALT_SIZE raw bytes (written as hex in the file)
        std::string keyNamePassword;  // hides the stored keys
        std::string valuePassword;    // encrypts the stored values
        bool operator==(const SecurePrefs&) const = default;
    };

    struct Ads {
        std::string sdkKey;
        std::string bannerAdUnitId;
        std::string rewardedAdUnitId;
        bool operator==(const Ads&) const = default;
    };

    struct GameServices {
        std::string leaderboardId;
        // Entry 0: level 5; entry k (1..10): level 10·k.
        std::array<std::string, LEVEL_ACHIEVEMENT_COUNT> achievementsLevel;
        // Entry i: collecting feature i + 1; entry 0 is never reported.
        std::array<std::string, COLLECT_ACHIEVEMENT_COUNT> achievementsCollect;
        bool operator==(const GameServices&) const = default;
    };

    struct Support {
        std::string email;
        std::array<std::string, 2> formLinks;  // options buttons 4 and 5
        bool operator==(const Support&) const = default;
    };

    struct RemoteConfig {
        std::string url;  // the remote-configuration document; empty: built-in values only
        bool operator==(const RemoteConfig&) const = default;
    };

    SecurePrefs securePrefs;
    Ads ads;
    GameServices gameServices;
    Support support;
    RemoteConfig remoteConfig;

    bool operator==(const BuildSettings&) const = default;

    // The development values compiled into the game (equal to the shipped config file).
    static BuildSettings Defaults();
    // Reads settings from JSON text; `origin` names the source in log lines. Anything that
    // cannot be used falls back to Defaults() member by member.
    static BuildSettings Parse(std::string_view jsonText, std::string_view origin);
    // Reads the file at `path`; an unreadable file gives Defaults().
    static BuildSettings LoadFile(const std::string& path);
    // Where the file is looked for, in order: the environment variable TENFOLD_BUILD_SETTINGS
    // (when set), <exe dir>/../share/tenfold/build_settings.json (installed with the game),
    // $XDG_CONFIG_HOME/tenfold/build_settings.json (the player's config folder), and
    // config/build_settings.json in the current folder (a source folder).
    static std::vector<std::string> SearchPaths();
    // The first of SearchPaths that is a file (the variable's path whenever it is set);
    // empty when there is none.
    static std::string DefaultPath();
    // LoadFile(DefaultPath()).
    static BuildSettings Load();
    // The settings of this process: loaded on first use, then kept.
    static const BuildSettings& Get();
};

}  // namespace tenfold
