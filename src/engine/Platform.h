// Platform services: system language, device id, product name and version, the data
// directory, screen size and safe area, focus, screen sleep, frame-rate target, the system
// browser and mail composer, and the local wall clock the game's day rules read.
//
// `Platform` is concrete: the engine starts with one, and a backend either sets its values
// (screen size, safe area, DPI scale) or subclasses it (browser, screen sleep) and installs it
// with Engine::SetPlatform before anyone subscribes to its events.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"

namespace eng {

// The device's language, with the same names the game's tables use.
enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
    English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
    Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
    Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish,
    Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Hindi, Unknown
};

// "English", "ChineseTraditional", ... ("Unknown" for Unknown).
const char* SystemLanguageName(SystemLanguage language);

// Screen sleep: never while the game runs, or as the system decides.
enum class SleepTimeout { NeverSleep = -1, SystemSetting = -2 };

// A rectangle in screen pixels (origin top-left, y growing downward).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// A calendar date and time of day with 100-ns resolution, as the game's stored reward times
// use: ticks are counted from 0001-01-01 00:00:00 in the proleptic Gregorian calendar.
struct LocalTime {
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

    int year = 1;
    int month = 1;        // 1..12
    int day = 1;          // 1..31
    int hour = 0;         // 0..23
    int minute = 0;       // 0..59
    int second = 0;       // 0..59
    int64_t subTicks = 0; // 0..9'999'999, the fraction of the second
    int dayOfWeek = 1;    // 0 = Sunday .. 6 = Saturday (0001-01-01 was a Monday)

    int millisecond() const { return static_cast<int>(subTicks / 10'000); }
    int64_t ToTicks() const;
    // Any tick count from 0 on; negative counts give 0001-01-01.
    static LocalTime FromTicks(int64_t ticks);
    // Fields through the local time zone of the process.
    static LocalTime FromTimePoint(std::chrono::system_clock::time_point t);
    std::chrono::system_clock::time_point ToTimePoint() const;
    // Whether ToTimePoint can hold this moment (and a year after it): the system clock
    // covers only some centuries around 1970.
    bool FitsTimePoint() const;
    // Only valid dates give meaningful ticks; fields are not normalised.
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    bool operator==(const LocalTime& o) const {
        return ToTicks() == o.ToTicks();
    }
};

class Platform {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    Platform();
    virtual ~Platform() = default;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // --- Language -------------------------------------------------------------------------
    // The override (see SetLanguageOverride), else the detected language.
    SystemLanguage systemLanguage() const;
    // The language of a POSIX locale name: "zh_TW.UTF-8" -> ChineseTraditional,
    // "pt_BR" -> Portuguese, "C" / "POSIX" -> English, unknown -> Unknown.
    static SystemLanguage LanguageFromLocale(std::string_view locale);
    // From the environment: the first non-empty of LC_ALL, LC_MESSAGES, LANG; English if none.
    static SystemLanguage DetectLanguage();
    // Backends that know better (a phone's settings) set it directly.
    void SetSystemLanguage(SystemLanguage language) { detected_ = language; }
    // The game's two-letter table code ("en", "cn", "tw", "fr", "de", "id", "jp", "kr", "pt",
    // "ru", "es", "th", "tr", "vn") or a locale name ("ja_JP"). Empty clears the override.
    // Returns false (and keeps the current language) for a code it does not know.
    bool SetLanguageOverride(std::string_view code);

    // --- Identity -------------------------------------------------------------------------
    // 32 lower-case hex digits (128 random bits), created once and kept in "device_id" in the
    // data directory. If the directory cannot be written, the id lives for this run only.
    std::string deviceUniqueIdentifier();
    std::string productName() const { return "Tenfold"; }
    std::string version() const;

    // --- Data directory -------------------------------------------------------------------
    // $XDG_DATA_HOME/tenfold, else ~/.local/share/tenfold, unless set; created on demand.
    std::filesystem::path dataDir();
    void SetDataDir(std::filesystem::path dir);
    static std::filesystem::path DefaultDataDir();
    // The data folder of every engine in this process that is not given one (the command
    // line's --data-dir, or a command's scratch folder); empty goes back to the XDG default.
    static void SetProcessDataDir(std::filesystem::path dir);

    // --- Install layout -------------------------------------------------------------------
    // The folder of the running executable (empty when it cannot be told).
    static std::filesystem::path ExecutableDir();
    // The game's shared files next to the executable: <exe dir>/../share/tenfold, the same in
    // an installed game (/usr/games/tenfold -> /usr/share/tenfold) and in a build tree (where
    // CMake links it to the source folder's files). Empty when the executable is unknown.
    static std::filesystem::path ShareDir();
    // The player's own configuration folder: $XDG_CONFIG_HOME/tenfold, else ~/.config/tenfold.
    static std::filesystem::path DefaultConfigDir();

    // --- Screen ---------------------------------------------------------------------------
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // Also resets the safe area to the whole screen unless one was set explicitly.
    void SetScreenSize(int width, int height);
    PixelRect safeArea() const;
    // An empty rectangle goes back to the whole screen.
    void SetSafeArea(PixelRect area);
    float dpiScale() const { return dpiScale_; }
    void SetDpiScale(float scale) { dpiScale_ = scale > 0.f ? scale : 1.f; }

    // --- Focus ----------------------------------------------------------------------------
    // Raised by Engine::SetFocus when the app goes to (false) or comes back from the background.
    Event<bool> onFocusChanged;

    // --- Screen sleep and frame rate (backends override to apply them) -----------------------
    SleepTimeout sleepTimeout() const { return sleepTimeout_; }
    virtual void SetSleepTimeout(SleepTimeout timeout) { sleepTimeout_ = timeout; }
    // Frames per second the backend aims for; -1 is the platform's own default.
    int targetFrameRate() const { return targetFrameRate_; }
    virtual void SetTargetFrameRate(int fps) { targetFrameRate_ = fps < -1 ? -1 : fps; }

    // --- Browser and mail -----------------------------------------------------------------
    // Opens an http, https or mailto URL in the system's handler. Anything else (file:,
    // javascript:, control characters) is refused with a log line. Returns whether it started.
    virtual bool OpenURL(const std::string& url);
    // Opens the mail composer through a mailto: URL.
    virtual bool OpenMail(const std::string& address, const std::string& subject, const std::string& body);
    // The argument vector that opens `url` ({"xdg-open", url}), or nothing for a refused URL.
    static std::optional<std::vector<std::string>> BuildOpenCommand(const std::string& url);
    static std::string BuildMailtoUrl(const std::string& address, const std::string& subject,
                                      const std::string& body);
    static std::string PercentEncode(std::string_view text);

    // --- Wall clock -----------------------------------------------------------------------
    std::chrono::system_clock::time_point Now() const;
    // Replaces the clock (tests, replays); an empty function goes back to the system clock.
    void SetClock(Clock clock) { clock_ = std::move(clock); }
    LocalTime LocalNow() const { return LocalTime::FromTimePoint(Now()); }
    int64_t TicksNow() const { return LocalNow().ToTicks(); }
    static LocalTime FromTicks(int64_t ticks) { return LocalTime::FromTicks(ticks); }
    static int64_t ToTicks(const LocalTime& t) { return t.ToTicks(); }

protected:
    // Starts the program in `argv` without a shell and without waiting for it. Subclasses
    // (tests, sandboxed builds) replace it.
    virtual bool Launch(const std::vector<std::string>& argv);

private:
    SystemLanguage detected_;
    std::optional<SystemLanguage> override_;
    std::string deviceId_;
    std::filesystem::path dataDir_;
    int screenWidth_ = 1080;
    int screenHeight_ = 2340;
    std::optional<PixelRect> safeArea_;
    float dpiScale_ = 1.f;
    SleepTimeout sleepTimeout_ = SleepTimeout::SystemSetting;
    int targetFrameRate_ = -1;
    Clock clock_;
};

}  // namespace eng
