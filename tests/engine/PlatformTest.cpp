/*
 * Checks how the platform layer turns locale variables, files, a clock and program launches into
 * values the game can use. Most tests build a local Platform, feed it through a setter or the
 * environment, and read the result back; static conversions are called directly. Helpers keep the
 * host out of the results: environment variables are put back afterwards, device ids live in
 * temporary folders, and launches are recorded by overriding the one virtual step that starts a
 * program. Inputs have to be in place before the first read, since the device id and the data
 * folder are created on demand.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Platform.h"

namespace {

namespace fs = std::filesystem;
using eng::LocalTime;
using eng::Platform;
using eng::SystemLanguage;

// Sets (or unsets, with nullopt) environment variables for one test and restores them after.
class EnvGuard {
public:
    // Only the first call for a name saves the old value. A test can set the same variable several
    // times and still get the original back, not one of its own values.
    void Set(const char* name, std::optional<std::string> value) {
        if (saved_.find(name) == saved_.end()) {
            const char* old = std::getenv(name);
            // The value is copied because a later setenv or unsetenv may invalidate the pointer
            // from getenv. nullopt records that the variable was not set, which differs from being
            // empty.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        Apply(name, value);
    }
    // Running in the destructor, the restore also happens when a failed ASSERT returns from the
    // test early.
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) Apply(name.c_str(), value);
    }

private:
    static void Apply(const char* name, const std::optional<std::string>& value) {
        if (value) {
            // The last argument 1 overwrites an existing value; with 0 a variable already set on
            // the host would stay as it is.
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

// A fresh, empty folder removed after the test.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the X characters in place and creates the folder, so it needs a
        // writable buffer. The path copies the result before the string goes away.
        std::string pattern = (fs::temp_directory_path() / "tenfold-platform-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The overload with an error code reports failure through it instead of throwing out of a
        // destructor; a failed removal is ignored.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Records what would be launched instead of starting it.
class RecordingPlatform : public Platform {
public:
    // One entry per launch, each holding the program name followed by its arguments.
    std::vector<std::vector<std::string>> launched;

protected:
    // Returning true makes the result of OpenURL depend on its own checks and not on what is
    // installed on the host.
    bool Launch(const std::vector<std::string>& argv) override {
        launched.push_back(argv);
        return true;
    }
};

TEST(PlatformTest, LanguageFromLocaleNames) {
    // The encoding after a dot and the modifier after @ do not affect the result, "-" works like
    // "_", and case is ignored. For Chinese the region or script decides: TW, HK and Hant give
    // Traditional, CN and SG Simplified, and a bare "zh" the general value.
    const std::vector<std::pair<const char*, SystemLanguage>> cases = {
        {"en_US.UTF-8", SystemLanguage::English},
        {"en_GB", SystemLanguage::English},
        {"C", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK.Big5-HKSCS", SystemLanguage::ChineseTraditional},
        {"zh-Hant-TW", SystemLanguage::ChineseTraditional},
        {"zh_CN", SystemLanguage::ChineseSimplified},
        {"zh_SG.GB2312", SystemLanguage::ChineseSimplified},
        {"zh", SystemLanguage::Chinese},
        {"ko_KR.UTF-8", SystemLanguage::Korean},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"pt_BR", SystemLanguage::Portuguese},
        {"pt-PT", SystemLanguage::Portuguese},
        {"fr_CA.UTF-8", SystemLanguage::French},
        {"de_AT@euro", SystemLanguage::German},
        {"es_MX", SystemLanguage::Spanish},
        {"ru_RU.KOI8-R", SystemLanguage::Russian},
        {"th_TH", SystemLanguage::Thai},
        {"tr_TR.UTF-8", SystemLanguage::Turkish},
        {"vi_VN", SystemLanguage::Vietnamese},
        {"id_ID", SystemLanguage::Indonesian},
        {"it_IT", SystemLanguage::Italian},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"EN_us", SystemLanguage::English},
        {"xx_YY", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    for (const auto& [locale, expected] : cases) {
        EXPECT_EQ(Platform::LanguageFromLocale(locale), expected) << locale;
    }
}

TEST(PlatformTest, DetectionPrefersLcAllThenLcMessagesThenLang) {
    struct Case {
        std::optional<std::string> lcAll, lcMessages, lang;
        SystemLanguage expected;
    };
    // The last row shows that having no variable set means English, whereas an empty name passed
    // straight to LanguageFromLocale is Unknown.
    const std::vector<Case> cases = {
        {"ko_KR.UTF-8", "fr_FR", "de_DE", SystemLanguage::Korean},
        {std::nullopt, "fr_FR", "de_DE", SystemLanguage::French},
        {"", "", "de_DE", SystemLanguage::German},  // empty values do not count
        {std::nullopt, std::nullopt, "zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {std::nullopt, std::nullopt, std::nullopt, SystemLanguage::English},
    };
    for (const auto& c : cases) {
        // One guard per row, so each row starts from the host's own values. All three variables
        // must be set or unset, because an LC_ALL left over from the host would win over the
        // others.
        EnvGuard env;
        env.Set("LC_ALL", c.lcAll);
        env.Set("LC_MESSAGES", c.lcMessages);
        env.Set("LANG", c.lang);
        EXPECT_EQ(Platform::DetectLanguage(), c.expected) << c.lcAll.value_or("-") << " / "
                                                          << c.lcMessages.value_or("-") << " / "
                                                          << c.lang.value_or("-");
        // Built after the variables are in place and given no language by hand, the object must
        // report what detection finds.
        Platform platform;
        EXPECT_EQ(platform.systemLanguage(), c.expected);
    }
}

TEST(PlatformTest, LanguageOverrideTakesTheGamesCodes) {
    // Several of these codes look like country codes rather than language codes: "jp", "kr", "vn",
    // "cn" and "tw". Locale names such as "it_IT" are accepted too, and case is ignored.
    const std::vector<std::pair<const char*, SystemLanguage>> cases = {
        {"en", SystemLanguage::English},    {"cn", SystemLanguage::ChineseSimplified},
        {"tw", SystemLanguage::ChineseTraditional}, {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},     {"id", SystemLanguage::Indonesian},
        {"jp", SystemLanguage::Japanese},   {"kr", SystemLanguage::Korean},
        {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},
        {"es", SystemLanguage::Spanish},    {"th", SystemLanguage::Thai},
        {"tr", SystemLanguage::Turkish},    {"vn", SystemLanguage::Vietnamese},
        {"JP", SystemLanguage::Japanese},   {"it_IT", SystemLanguage::Italian},
    };
    for (const auto& [code, expected] : cases) {
        Platform platform;
        // A known base language keeps the host's locale out of the result, so anything other than
        // English must come from the override.
        platform.SetSystemLanguage(SystemLanguage::English);
        EXPECT_TRUE(platform.SetLanguageOverride(code)) << code;
        EXPECT_EQ(platform.systemLanguage(), expected) << code;
    }
}

TEST(PlatformTest, UnknownOverrideKeepsTheLanguageAndEmptyClearsIt) {
    Platform platform;
    // The override lies on top of the system language instead of replacing it. German stays
    // underneath while Korean is reported, and it shows again once the override is cleared. An
    // unknown code returns false and leaves the current override alone.
    platform.SetSystemLanguage(SystemLanguage::German);
    ASSERT_TRUE(platform.SetLanguageOverride("kr"));
    EXPECT_FALSE(platform.SetLanguageOverride("klingon"));
    EXPECT_EQ(platform.systemLanguage(), SystemLanguage::Korean);
    EXPECT_TRUE(platform.SetLanguageOverride(""));
    EXPECT_EQ(platform.systemLanguage(), SystemLanguage::German);
}

TEST(PlatformTest, LanguageNames) {
    // STREQ compares the characters; EXPECT_EQ on C strings would compare the pointers.
    EXPECT_STREQ(eng::SystemLanguageName(SystemLanguage::English), "English");
    EXPECT_STREQ(eng::SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
    EXPECT_STREQ(eng::SystemLanguageName(SystemLanguage::Unknown), "Unknown");
}

TEST(PlatformTest, DeviceIdIsCreatedOnceAndSharedThroughTheDataDirectory) {
    TempDir dir;
    std::string first;
    {
        // The inner scope ends this object before the next one is built, so a matching id later
        // has to come from the file. The folder is set before the id is read, otherwise the
        // default data directory could be used.
        Platform platform;
        platform.SetDataDir(dir.path());
        first = platform.deviceUniqueIdentifier();
        EXPECT_EQ(platform.deviceUniqueIdentifier(), first);
    }
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "device_id"));

    Platform again;
    again.SetDataDir(dir.path());
    EXPECT_EQ(again.deviceUniqueIdentifier(), first);

    // A second empty folder must give a different id, which shows that the id is not derived from
    // the machine alone.
    TempDir other;
    Platform elsewhere;
    elsewhere.SetDataDir(other.path());
    EXPECT_NE(elsewhere.deviceUniqueIdentifier(), first);
}

TEST(PlatformTest, DamagedDeviceIdFileIsReplaced) {
    // The long row consists of valid hex digits, so only its length can rule it out.
    const std::vector<std::string> damaged = {
        "not an id\n",
        "",
        "0123456789abcdef0123456789abcde\n",    // one digit short
        "0123456789ABCDEF0123456789ABCDEF\n",   // upper case is not what we write
        std::string(200000, 'a'),               // a huge file is not read whole
    };
    for (const auto& content : damaged) {
        TempDir dir;
        // The temporary stream closes at the end of the statement, so the content is written out
        // before the platform reads it.
        std::ofstream(dir.path() / "device_id", std::ios::binary) << content;
        Platform platform;
        platform.SetDataDir(dir.path());
        const std::string id = platform.deviceUniqueIdentifier();
        EXPECT_EQ(id.size(), 32u);
        std::string stored;
        // getline drops the line ending, leaving the bare id to compare. The file itself must be
        // rewritten; handing out a new id and leaving the damaged content would fail here.
        std::getline(std::ifstream(dir.path() / "device_id"), stored);
        EXPECT_EQ(stored, id) << content.substr(0, 40);
    }
}

TEST(PlatformTest, UnwritableDataDirectoryStillGivesAStableIdForTheRun) {
    TempDir dir;
    std::ofstream(dir.path() / "file") << "x";
    Platform platform;
    platform.SetDataDir(dir.path() / "file" / "sub");  // under a regular file: cannot exist
    const std::string id = platform.deviceUniqueIdentifier();
    // With nowhere to store it, the id has to be kept in memory, or the second call would produce
    // another one.
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(platform.deviceUniqueIdentifier(), id);
}

TEST(PlatformTest, DefaultDataDirectoryFollowsXdgThenHome) {
    EnvGuard env;
    // HOME is set first so that the fallback does not depend on the user running the test. A
    // relative XDG_DATA_HOME counts as unset, so both later checks give the path under HOME.
    env.Set("HOME", "/home/someone");
    env.Set("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(Platform::DefaultDataDir(), fs::path("/xdg/data/tenfold"));
    env.Set("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(Platform::DefaultDataDir(), fs::path("/home/someone/.local/share/tenfold"));
    env.Set("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(Platform::DefaultDataDir(), fs::path("/home/someone/.local/share/tenfold"));
}

TEST(PlatformTest, DataDirectoryIsCreatedOnDemand) {
    TempDir dir;
    Platform platform;
    platform.SetDataDir(dir.path() / "a" / "b");
    // Setting the folder creates nothing. The dataDir() call in the next check is what creates it,
    // parents included, so the order of these three checks matters.
    EXPECT_FALSE(fs::exists(dir.path() / "a"));
    EXPECT_EQ(platform.dataDir(), dir.path() / "a" / "b");
    EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "b"));
}

TEST(PlatformTest, OpenUrlAcceptsOnlyWebAndMailSchemes) {
    // The scheme is matched without regard to case. Text with no scheme is refused, including
    // "-h", which a launched program could read as an option, and so is a line break inside an
    // otherwise valid address.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.com/form", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"mailto:help@example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"example.com", false},
        {"", false},
        {"-h", false},
        {"https://example.com/\nline", false},
    };
    for (const auto& [url, allowed] : cases) {
        RecordingPlatform platform;
        EXPECT_EQ(platform.OpenURL(url), allowed) << url;
        // A refused address must not reach the launcher at all, so the count is checked as well as
        // the return value.
        EXPECT_EQ(platform.launched.size(), allowed ? 1u : 0u) << url;
    }
}

TEST(PlatformTest, UrlWithSpacesAndQuotesIsOneArgument) {
    RecordingPlatform platform;
    const std::string url = "https://example.com/a b\"c'; rm -rf ~ `x` $(y)";
    ASSERT_TRUE(platform.OpenURL(url));
    ASSERT_EQ(platform.launched.size(), 1u);
    // The address travels as one element of the argument list, so quotes, spaces and shell
    // characters need no escaping and must arrive unchanged.
    EXPECT_EQ(platform.launched[0], (std::vector<std::string>{"xdg-open", url}));
}

// Starts real programs through the default launcher (harmless ones, not a browser).
class LaunchingPlatform : public Platform {
public:
    // Launch is protected, so this wrapper makes it callable from a test. The qualified name picks
    // the base version without virtual dispatch.
    bool Run(const std::vector<std::string>& argv) { return Platform::Launch(argv); }
};

TEST(PlatformTest, DefaultLauncherStartsProgramsWithoutAShell) {
    LaunchingPlatform platform;
    // The program "true" ignores its arguments. A shell would split the text at the semicolon and
    // run "false" as well.
    EXPECT_TRUE(platform.Run({"true", "a b; false"}));
    EXPECT_FALSE(platform.Run({"tenfold-no-such-program"}));
    EXPECT_FALSE(platform.Run({}));
}

TEST(PlatformTest, OpenMailBuildsAPercentEncodedMailtoUrl) {
    // "&" and "=" separate the fields of a mailto address, so inside the text they become %26 and
    // %3D. A space becomes %20 rather than "+", and a line feed becomes the pair %0D%0A.
    EXPECT_EQ(Platform::BuildMailtoUrl("help@example.com", "Hi & bye?", "Line 1\nLine 2 = ok"),
              "mailto:help@example.com?subject=Hi%20%26%20bye%3F&body=Line%201%0D%0ALine%202%20%3D%20ok");
    // Encoding works byte by byte on UTF-8: the first letter has two bytes, the slash one and the
    // Korean syllable three.
    EXPECT_EQ(Platform::PercentEncode("é/한"), "%C3%A9%2F%ED%95%9C");

    RecordingPlatform platform;
    ASSERT_TRUE(platform.OpenMail("a+b@example.com", "S", "B"));
    ASSERT_EQ(platform.launched.size(), 1u);
    // In the recipient "+" is encoded but "@" is kept. Index 1 is the address, after the program
    // name.
    EXPECT_EQ(platform.launched[0][1], "mailto:a%2Bb@example.com?subject=S&body=B");
}

TEST(PlatformTest, TicksHaveKnownValues) {
    // A tick is 100 ns, counted from 0001-01-01. 1970-01-01 is 719162 days later, and 719162 *
    // 864000000000 = 621355968000000000. In the last row the 5 sub-ticks appear as the final
    // digit.
    const std::vector<std::pair<LocalTime, int64_t>> cases = {
        {LocalTime{1, 1, 1, 0, 0, 0, 0}, 0},
        {LocalTime{2000, 1, 1, 0, 0, 0, 0}, 630822816000000000},
        {LocalTime{1970, 1, 1, 0, 0, 0, 0}, 621355968000000000},
        {LocalTime{2024, 2, 29, 12, 30, 15, 5}, 638448066150000005},
    };
    for (const auto& [time, ticks] : cases) {
        EXPECT_EQ(time.ToTicks(), ticks) << time.year;
        EXPECT_EQ(Platform::ToTicks(time), ticks);
        EXPECT_EQ(Platform::FromTicks(ticks).ToTicks(), ticks);
    }
}

TEST(PlatformTest, TicksRoundTripThroughTheCalendar) {
    // The dates sit where calendar arithmetic tends to slip: 1900 is not a leap year but 2000 is,
    // years turn over, and the first and last representable days of years 1 to 9999 are included.
    const std::vector<LocalTime> times = {
        {1, 1, 1, 0, 0, 0, 0},          {1900, 2, 28, 23, 59, 59, 9999999},
        {1900, 3, 1, 0, 0, 0, 0},       {2000, 2, 29, 6, 7, 8, 1234567},
        {2023, 12, 31, 23, 59, 59, 0},  {2024, 1, 1, 0, 0, 0, 1},
        {9999, 12, 31, 23, 59, 59, 9999999},
    };
    for (const auto& t : times) {
        const LocalTime back = LocalTime::FromTicks(t.ToTicks());
        EXPECT_EQ(back.year, t.year);
        EXPECT_EQ(back.month, t.month);
        EXPECT_EQ(back.day, t.day);
        EXPECT_EQ(back.hour, t.hour);
        EXPECT_EQ(back.minute, t.minute);
        EXPECT_EQ(back.second, t.second);
        EXPECT_EQ(back.subTicks, t.subTicks);
    }
    // 2000-01-01 was a Saturday, 2024-02-29 a Thursday, 0001-01-01 a Monday.
    EXPECT_EQ(LocalTime::FromTicks(630822816000000000).dayOfWeek, 6);
    // Days count from Sunday = 0, and day 0 of the calendar is a Monday. This date is 738944 days
    // later, and (738944 + 1) % 7 = 4.
    EXPECT_EQ(LocalTime::FromTicks(LocalTime{2024, 2, 29}.ToTicks()).dayOfWeek, 4);
    EXPECT_EQ(LocalTime::FromTicks(0).dayOfWeek, 1);
}

TEST(PlatformTest, ReplaceableClockDrivesLocalTimeAndTicks) {
    Platform platform;
    const LocalTime noon{2024, 6, 15, 12, 34, 56, 5'000'000};
    // The clock holds a reference to the local time value, which must live as long as the clock is
    // in use. There are 10000 sub-ticks in a millisecond, so 5000000 of them read back as 500.
    platform.SetClock([&] { return noon.ToTimePoint(); });
    EXPECT_EQ(platform.TicksNow(), noon.ToTicks());
    const LocalTime now = platform.LocalNow();
    EXPECT_EQ(now.hour, 12);
    EXPECT_EQ(now.minute, 34);
    EXPECT_EQ(now.millisecond(), 500);
    EXPECT_EQ(now.dayOfWeek, 6);  // a Saturday

    // Passing null brings back the system clock. The two readings are taken at slightly different
    // moments, hence a tolerance instead of equality.
    platform.SetClock(nullptr);
    const auto drift = platform.Now() - std::chrono::system_clock::now();
    EXPECT_LT(std::chrono::abs(drift), std::chrono::seconds(5));
}

TEST(PlatformTest, FocusChangesAreRaisedOnceAndStopGameTime) {
    eng::Engine engine;
    std::vector<bool> seen;
    engine.platform().onFocusChanged.Subscribe([&](bool focused) { seen.push_back(focused); });
    engine.Step(0.5f);
    engine.SetFocus(false);
    // The repeated call changes nothing and must not notify again. The step that follows runs
    // without focus, so time stays at 0.5 instead of reaching 1.0.
    engine.SetFocus(false);
    engine.Step(0.5f);
    EXPECT_DOUBLE_EQ(engine.time().time, 0.5);
    engine.SetFocus(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST(PlatformTest, ScreenAndSafeAreaDefaultsAndOverrides) {
    Platform platform;
    EXPECT_EQ(platform.screenWidth(), 1080);
    EXPECT_EQ(platform.screenHeight(), 2340);
    EXPECT_EQ(platform.safeArea(), (eng::PixelRect{0, 0, 1080, 2340}));
    // Until a safe area is set, it follows the screen size. Once set, it stays fixed through later
    // size changes, and an empty rectangle returns it to following the screen.
    platform.SetScreenSize(720, 1280);
    EXPECT_EQ(platform.safeArea(), (eng::PixelRect{0, 0, 720, 1280}));
    platform.SetSafeArea({0, 80, 720, 1150});
    platform.SetScreenSize(720, 1300);
    EXPECT_EQ(platform.safeArea(), (eng::PixelRect{0, 80, 720, 1150}));
    platform.SetSafeArea({});
    EXPECT_EQ(platform.safeArea(), (eng::PixelRect{0, 0, 720, 1300}));
    // A scale of 0 is not kept; it reads back as 1.
    platform.SetDpiScale(0.f);
    EXPECT_FLOAT_EQ(platform.dpiScale(), 1.f);
    EXPECT_EQ(platform.productName(), "Tenfold");
    EXPECT_FALSE(platform.version().empty());
}

}  // namespace
