/*
 * Builds the settings by laying a JSON file over a full set of compiled-in values. Get triggers
 * Load once, Load picks a path through DefaultPath, LoadFile reads the text, and Parse starts from
 * Defaults and lets a Reader overwrite the members it can use. A Reader method leaves its target
 * untouched when the input is unusable, so the result is complete whatever the file holds.
 */
#include "data/BuildSettings.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Platform.h"


namespace tenfold {
namespace {

using nlohmann::json;

// The order has to match the entries of achievementsLevel: index 0 is level 5, index 1 is level
// 10, index 10 is level 100.
constexpr std::array<int, BuildSettings::LEVEL_ACHIEVEMENT_COUNT> kAchievementLevels{
    5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

// Pads the number with zeros to the given width: width 5 and number 2 append "00002". The result
// is cut at 31 characters, so prefix and width must stay short.
std::string Numbered(const char* prefix, int width, int number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%0*d", prefix, width, number);
    return buffer;
}

// Reads the settings of one JSON object member by member; whatever is missing or of the
// wrong kind keeps its default and is logged once with its dotted path.
class Reader {
public:
    explicit Reader(std::string_view origin) : origin_(origin) {}

    // The returned pointer refers into root, which must outlive it. On nullptr the other methods
    // return at once, so a missing section gives one warning instead of one for each member.
    const json* Section(const json& root, const char* name) {
        auto it = root.find(name);
        if (it == root.end() || !it->is_object()) {
            Complain(name, "is missing or not an object");
            return nullptr;
        }
        return &*it;
    }

    void Text(const json* section, const char* sectionName, const char* name, std::string& out) {
        if (!section) return;
        auto it = section->find(name);
        if (it == section->end() || !it->is_string()) {
            Complain(Path(sectionName, name), "is missing or not a text");
            return;
        }
        out = it->get<std::string>();
    }

    // All or nothing: the list must have exactly N entries, all texts, before the first one is
    // copied. A partly valid list therefore never mixes with the defaults.
    template <size_t N>
    void Texts(const json* section, const char* sectionName, const char* name,
               std::array<std::string, N>& out) {
        if (!section) return;
        auto it = section->find(name);
        bool ok = it != section->end() && it->is_array() && it->size() == N;
        if (ok) {
            for (const auto& entry : *it) ok = ok && entry.is_string();
        }
        if (!ok) {
            Complain(Path(sectionName, name), "must be a list of " + std::to_string(N) + " texts");
            return;
        }
        for (size_t i = 0; i < N; ++i) out[i] = (*it)[i].template get<std::string>();
    }

    // Decodes the hex text into raw bytes, two digits to a byte: "4f" gives 4 * 16 + 15 = 79. The
    // target changes only after the length and every digit have passed.
    void Salt(const json* section, std::string& out) {
        std::string hex;
        Text(section, "securePrefs", "saltHex", hex);
        if (!section || hex.empty()) return;
        std::string bytes;
        bool ok = hex.size() == BuildSettings::SALT_SIZE * 2;
        for (size_t i = 0; ok && i < hex.size(); i += 2) {
            const int hi = HexDigit(hex[i]);
            const int lo = HexDigit(hex[i + 1]);
            ok = hi >= 0 && lo >= 0;
            // With a bad digit this byte is meaningless, but ok is then false, which ends the loop
            // and discards bytes.
            bytes.push_back(static_cast<char>(hi * 16 + lo));
        }
        if (!ok) {
            Complain("securePrefs.saltHex", "must be 16 hexadecimal digits (8 bytes)");
            return;
        }
        out = bytes;
    }

    // Unlike the members read by Text alone, a password may not be empty; the local value keeps an
    // empty text from replacing the default.
    void Password(const json* section, const char* name, std::string& out) {
        std::string value;
        Text(section, "securePrefs", name, value);
        if (!section) return;
        if (value.empty()) {
            if (section->contains(name)) Complain(Path("securePrefs", name), "must not be empty");
            return;
        }
        out = value;
    }

private:
    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    static std::string Path(const char* section, const char* name) {
        return std::string(section) + "." + name;
    }

    void Complain(const std::string& what, const std::string& problem) {
        eng::log::Warning("Build settings " + origin_ + ": " + what + " " + problem +
                          "; using the development default");
    }

    // An owned copy, so the messages don't depend on how long the caller's view lives.
    std::string origin_;
};

}  // namespace

// Fills every member except remoteConfig.url, which stays empty and so means built-in values only.
BuildSettings BuildSettings::Defaults() {
    BuildSettings s;
    // Eight characters, as SALT_SIZE requires; these are the raw bytes, not hex digits.
    s.securePrefs.salt = "dev-salt";
    s.securePrefs.keyNamePassword = "devkeynamepassword00001";
    s.securePrefs.valuePassword = "devvaluepassword00000001";

    s.ads.sdkKey = "dev-sdk-key_local-house-ads-only_" + std::string(53, '0');
    s.ads.bannerAdUnitId = "dev-banner-00001";
    s.ads.rewardedAdUnitId = "dev-reward-00001";

    s.gameServices.leaderboardId = "devleaderboard0001";
    for (size_t i = 0; i < LEVEL_ACHIEVEMENT_COUNT; ++i) {
        s.gameServices.achievementsLevel[i] = Numbered("devachlevel", 7, kAchievementLevels[i]);
    }
    s.gameServices.achievementsCollect[0] = "";
    for (size_t i = 1; i < COLLECT_ACHIEVEMENT_COUNT; ++i) {
        // Index and feature number differ by one: entry 1 belongs to feature 2 and ends in
        // "00002".
        s.gameServices.achievementsCollect[i] = Numbered("devachcollect", 5, static_cast<int>(i) + 1);
    }

    s.support.email = "dev-support@example.invalid";
    s.support.formLinks = {"https://example.invalid/dev-feedback-form",
                           "https://example.invalid/dev-survey-form"};
    return s;
}

BuildSettings BuildSettings::Parse(std::string_view jsonText, std::string_view origin) {
    BuildSettings s = Defaults();
    // With exceptions off, malformed text yields a discarded value, which the next check turns
    // into plain defaults. Comments in the file are accepted.
    const json root = json::parse(jsonText, nullptr, /*allow_exceptions=*/false,
                                  /*ignore_comments=*/true);
    if (root.is_discarded() || !root.is_object()) {
        eng::log::Warning("Build settings " + std::string(origin) +
                          ": not a JSON object; using the development defaults");
        return s;
    }

    Reader r(origin);
    const json* secure = r.Section(root, "securePrefs");
    r.Salt(secure, s.securePrefs.salt);
    r.Password(secure, "keyNamePassword", s.securePrefs.keyNamePassword);
    r.Password(secure, "valuePassword", s.securePrefs.valuePassword);

    const json* ads = r.Section(root, "ads");
    r.Text(ads, "ads", "sdkKey", s.ads.sdkKey);
    r.Text(ads, "ads", "bannerAdUnitId", s.ads.bannerAdUnitId);
    r.Text(ads, "ads", "rewardedAdUnitId", s.ads.rewardedAdUnitId);

    const json* services = r.Section(root, "gameServices");
    r.Text(services, "gameServices", "leaderboardId", s.gameServices.leaderboardId);
    r.Texts(services, "gameServices", "achievementsLevel", s.gameServices.achievementsLevel);
    r.Texts(services, "gameServices", "achievementsCollect", s.gameServices.achievementsCollect);

    const json* support = r.Section(root, "support");
    r.Text(support, "support", "email", s.support.email);
    r.Texts(support, "support", "formLinks", s.support.formLinks);

    // Optional: older settings files have no remote configuration.
    if (root.contains("remoteConfig")) {
        // Section would warn about an absent member, hence the contains test first. A remoteConfig
        // that is present but not an object is still reported.
        const json* remote = r.Section(root, "remoteConfig");
        r.Text(remote, "remoteConfig", "url", s.remoteConfig.url);
    }
    return s;
}

// The path goes to Parse in quotes as the origin, so later warnings name the file. An empty file
// opens normally and is then rejected by Parse as not being a JSON object.
BuildSettings BuildSettings::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        eng::log::Warning("Build settings: cannot read \"" + path +
                          "\"; using the development defaults");
        return Defaults();
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), "\"" + path + "\"");
}

std::vector<std::string> BuildSettings::SearchPaths() {
    constexpr const char* kFile = "build_settings.json";
    std::vector<std::string> paths;
    // A variable set to an empty text counts as unset, here and in DefaultPath.
    if (const char* env = std::getenv("TENFOLD_BUILD_SETTINGS"); env && *env) paths.emplace_back(env);
    if (const auto share = eng::Platform::ShareDir(); !share.empty()) paths.push_back((share / kFile).string());
    if (const auto config = eng::Platform::DefaultConfigDir(); !config.empty()) paths.push_back((config / kFile).string());
    paths.push_back(std::string("config/") + kFile);
    return paths;
}

std::string BuildSettings::DefaultPath() {
    // A path the variable names is used even when it is wrong: its warning says so.
    if (const char* env = std::getenv("TENFOLD_BUILD_SETTINGS"); env && *env) return env;
    for (const std::string& path : SearchPaths()) {
        // The error_code overload makes an unreachable path count as no file instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

BuildSettings BuildSettings::Load() {
    const std::string path = DefaultPath();
    if (!path.empty()) return LoadFile(path);
    std::string looked;
    // The candidates are listed again only for the warning, so the log shows where a file could be
    // placed.
    for (const std::string& candidate : SearchPaths()) looked += (looked.empty() ? "" : ", ") + candidate;
    eng::log::Warning("Build settings: no build_settings.json (looked at " + looked + "); using the development defaults");
    return Defaults();
}

const BuildSettings& BuildSettings::Get() {
    // Initialised once, even with several threads calling; later changes to the file or the
    // variable have no effect in this process.
    static const BuildSettings settings = Load();
    return settings;
}

}  // namespace tenfold
