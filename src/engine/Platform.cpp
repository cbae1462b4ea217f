/*
 * Turns environment variables, locale names, calendar fields and URLs into the values a Platform
 * hands out. Dates run through one day count: ticks are counted from year 1 and the civil-date
 * helpers from 1970, so both directions shift by the same constant. The data folder is resolved on
 * first use and then cached, and the device id is read from it, so choose the folder before asking
 * for the id; SetDataDir drops a cached id. Mail is first built into a mailto URL, then takes the
 * same route as links: the scheme check, an argument vector, then Launch.
 */
#include "engine/Platform.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <thread>

#include "engine/Log.h"


namespace eng {

namespace fs = std::filesystem;

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// plain char can hold for bytes above 0x7f.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Both tables below use this type. Codes must be lower case, because lookups compare them with
// input that has already been lowered.
struct LanguageEntry {
    const char* code;  // ISO 639 code of a POSIX locale
    SystemLanguage language;
};

// Chinese is absent because LanguageFromLocale settles "zh" before it scans this table. Some
// languages have several codes, such as "he" and "iw" for Hebrew, so the table cannot be used to
// go back from a language to one code.
constexpr std::array kLocaleLanguages{
    LanguageEntry{"af", SystemLanguage::Afrikaans},  LanguageEntry{"ar", SystemLanguage::Arabic},
    LanguageEntry{"eu", SystemLanguage::Basque},     LanguageEntry{"be", SystemLanguage::Belarusian},
    LanguageEntry{"bg", SystemLanguage::Bulgarian},  LanguageEntry{"ca", SystemLanguage::Catalan},
    LanguageEntry{"cs", SystemLanguage::Czech},      LanguageEntry{"da", SystemLanguage::Danish},
    LanguageEntry{"nl", SystemLanguage::Dutch},      LanguageEntry{"en", SystemLanguage::English},
    LanguageEntry{"et", SystemLanguage::Estonian},   LanguageEntry{"fo", SystemLanguage::Faroese},
    LanguageEntry{"fi", SystemLanguage::Finnish},    LanguageEntry{"fr", SystemLanguage::French},
    LanguageEntry{"de", SystemLanguage::German},     LanguageEntry{"el", SystemLanguage::Greek},
    LanguageEntry{"he", SystemLanguage::Hebrew},     LanguageEntry{"iw", SystemLanguage::Hebrew},
    LanguageEntry{"hu", SystemLanguage::Hungarian},  LanguageEntry{"is", SystemLanguage::Icelandic},
    LanguageEntry{"id", SystemLanguage::Indonesian}, LanguageEntry{"in", SystemLanguage::Indonesian},
    LanguageEntry{"it", SystemLanguage::Italian},    LanguageEntry{"ja", SystemLanguage::Japanese},
    LanguageEntry{"ko", SystemLanguage::Korean},     LanguageEntry{"lv", SystemLanguage::Latvian},
    LanguageEntry{"lt", SystemLanguage::Lithuanian}, LanguageEntry{"no", SystemLanguage::Norwegian},
    LanguageEntry{"nb", SystemLanguage::Norwegian},  LanguageEntry{"nn", SystemLanguage::Norwegian},
    LanguageEntry{"pl", SystemLanguage::Polish},     LanguageEntry{"pt", SystemLanguage::Portuguese},
    LanguageEntry{"ro", SystemLanguage::Romanian},   LanguageEntry{"ru", SystemLanguage::Russian},
    LanguageEntry{"sr", SystemLanguage::SerboCroatian}, LanguageEntry{"hr", SystemLanguage::SerboCroatian},
    LanguageEntry{"bs", SystemLanguage::SerboCroatian}, LanguageEntry{"sh", SystemLanguage::SerboCroatian},
    LanguageEntry{"sk", SystemLanguage::Slovak},     LanguageEntry{"sl", SystemLanguage::Slovenian},
    LanguageEntry{"es", SystemLanguage::Spanish},    LanguageEntry{"sv", SystemLanguage::Swedish},
    LanguageEntry{"th", SystemLanguage::Thai},       LanguageEntry{"tr", SystemLanguage::Turkish},
    LanguageEntry{"uk", SystemLanguage::Ukrainian},  LanguageEntry{"vi", SystemLanguage::Vietnamese},
    LanguageEntry{"hi", SystemLanguage::Hindi},
};

// The game's own table codes, which differ from ISO codes for a few languages.
constexpr std::array kGameCodes{
    LanguageEntry{"en", SystemLanguage::English},    LanguageEntry{"cn", SystemLanguage::ChineseSimplified},
    LanguageEntry{"tw", SystemLanguage::ChineseTraditional}, LanguageEntry{"fr", SystemLanguage::French},
    LanguageEntry{"de", SystemLanguage::German},     LanguageEntry{"id", SystemLanguage::Indonesian},
    LanguageEntry{"jp", SystemLanguage::Japanese},   LanguageEntry{"kr", SystemLanguage::Korean},
    LanguageEntry{"pt", SystemLanguage::Portuguese}, LanguageEntry{"ru", SystemLanguage::Russian},
    LanguageEntry{"es", SystemLanguage::Spanish},    LanguageEntry{"th", SystemLanguage::Thai},
    LanguageEntry{"tr", SystemLanguage::Turkish},    LanguageEntry{"vn", SystemLanguage::Vietnamese},
};

// Indexed by the numeric value of SystemLanguage, so the order must match the enum's declaration
// exactly.
constexpr std::array kLanguageNames{
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech",
    "Danish", "Dutch", "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek",
    "Hebrew", "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese", "Korean", "Latvian",
    "Lithuanian", "Norwegian", "Polish", "Portuguese", "Romanian", "Russian", "SerboCroatian",
    "Slovak", "Slovenian", "Spanish", "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese",
    "ChineseSimplified", "ChineseTraditional", "Hindi", "Unknown",
};
// Catches a name added or dropped on one side only. Two swapped names keep the count and still
// compile.
static_assert(kLanguageNames.size() == static_cast<size_t>(SystemLanguage::Unknown) + 1);

// Printable form of outside text for a log line (control bytes escaped).
std::string Printable(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        // Only control bytes are escaped, so UTF-8 text stays readable. A newline becomes the four
        // characters \x0a and cannot split the log line.
        if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Upper-case digits are rejected, which matches NewDeviceId: it writes lower case only.
bool IsHexId(const std::string& s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string NewDeviceId() {
    std::random_device device;  // the system's entropy, not the game's (seedable) generator
    static const char* hex = "0123456789abcdef";
    std::string id;
    // Four 32-bit words of eight digits each give the 32 digits IsHexId expects. Each word is
    // written lowest four bits first; the order does not matter for random bits.
    for (int i = 0; i < 4; ++i) {
        uint32_t word = device();
        for (int n = 0; n < 8; ++n) {
            id += hex[word & 15];
            word >>= 4;
        }
    }
    return id;
}

// Days from 1970-01-01 to the given proleptic Gregorian date (negative before).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counts years from 1 March, so January and February belong to the previous year and a leap
    // day falls at the very end of a year.
    y -= m <= 2;
    // Rounds down for negative years too: y = -1 gives era -1, where plain division would give 0
    // and make the year-of-era below negative.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0. March gives (0 + 2) / 5 = 0 and April (153 + 2) / 5 =
    // 31, so the integer division reproduces the uneven month lengths.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 is the distance from 0000-03-01 to 1970-01-01.
    // For 1970-01-01 the year is 1969, era 4, year-of-era 369, doy 306 and doe 135080; 4 * 146097
    // + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, using the same March-based years and 400-year eras; a change to
// one must be mirrored in the other.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. On the era's last day, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399, where the bare division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March as 0. Day 306 gives (1530 + 2) / 153 = 10, which the lines below
    // turn into day 1 of month 1.
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the previous year, so they get their calendar year
    // back here.
    year = static_cast<int>(y + (month <= 2));
}

// Works out to 719162, the days from 0001-01-01 to 1970-01-01.
const int64_t kDaysToEpochFromYear1 = -DaysFromCivil(1, 1, 1);

}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
    const auto i = static_cast<size_t>(language);
    // A value outside the enum, negative ones included, becomes a large index after the cast and
    // reads as "Unknown" instead of running past the array.
    return i < kLanguageNames.size() ? kLanguageNames[i] : "Unknown";
}

// ---------------------------------------------------------------------------------------------
// LocalTime

bool LocalTime::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int LocalTime::DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero marks an invalid month, so a test of day <= DaysInMonth fails for any positive day.
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

int64_t LocalTime::ToTicks() const {
    // 1970-01-01 00:00 gives 719162 days, or 621355968000000000 ticks. dayOfWeek plays no part, so
    // operator==, which compares ticks, ignores it too.
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                         kDaysToEpochFromYear1;
    const int64_t seconds = static_cast<int64_t>(hour) * 3600 + minute * 60 + second;
    return days * kTicksPerDay + seconds * kTicksPerSecond + subTicks;
}

LocalTime LocalTime::FromTicks(int64_t ticks) {
    // Below zero, division and remainder would yield negative hours and minutes, so the count is
    // clamped first.
    if (ticks < 0) ticks = 0;
    LocalTime t;
    const int64_t days = ticks / kTicksPerDay;
    int64_t rest = ticks % kTicksPerDay;
    CivilFromDays(days - kDaysToEpochFromYear1, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / (3600 * kTicksPerSecond));
    rest %= 3600 * kTicksPerSecond;
    t.minute = static_cast<int>(rest / (60 * kTicksPerSecond));
    rest %= 60 * kTicksPerSecond;
    t.second = static_cast<int>(rest / kTicksPerSecond);
    t.subTicks = rest % kTicksPerSecond;
    // Day 719162, which is 1970-01-01, gives 719163 % 7 = 4, a Thursday.
    t.dayOfWeek = static_cast<int>((days + 1) % 7);  // day 0 was a Monday
    return t;
}

LocalTime LocalTime::FromTimePoint(std::chrono::system_clock::time_point tp) {
    using namespace std::chrono;
    // Floor rather than truncation keeps the fraction non-negative before 1970: a quarter second
    // before the epoch becomes second -1 plus 2'500'000 ticks.
    const auto secs = floor<seconds>(tp);
    const int64_t sub = duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(tp - secs).count();
    const std::time_t tt = system_clock::to_time_t(system_clock::time_point(secs));
    std::tm tm{};
    // Fills the caller's own struct, unlike localtime, whose shared static buffer another thread
    // could overwrite.
    localtime_r(&tt, &tm);
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = std::min(tm.tm_sec, 59);  // a leap second reads as :59
    t.subTicks = sub;
    t.dayOfWeek = tm.tm_wday;
    return t;
}

namespace {

// The local calendar time as the C library counts it (seconds since the epoch, -1 when it cannot).
std::time_t MakeLocalTime(const LocalTime& t) {
    std::tm tm{};
    // struct tm counts years from 1900 and months from 0, the reverse of the shifts in
    // FromTimePoint.
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // A plain zero would claim standard time and shift summer dates by an hour in zones that have
    // daylight saving.
    tm.tm_isdst = -1;  // let the time zone decide
    return std::mktime(&tm);
}

}  // namespace

std::chrono::system_clock::time_point LocalTime::ToTimePoint() const {
    using namespace std::chrono;
    const std::time_t tt = MakeLocalTime(*this);
    // The fraction is added separately because time_t holds whole seconds. Dates far from 1970 can
    // overflow the clock's range here, so check FitsTimePoint first for dates from stored or
    // entered data.
    return system_clock::from_time_t(tt) +
           duration_cast<system_clock::duration>(duration<int64_t, std::ratio<1, 10'000'000>>(subTicks));
}

bool LocalTime::FitsTimePoint() const {
    using namespace std::chrono;
    if (year < 1 || year > 9999) return false;
    const std::time_t tt = MakeLocalTime(*this);
    // mktime reports failure as -1, which is also the second just before the epoch, so that one
    // moment counts as not fitting.
    if (tt == static_cast<std::time_t>(-1)) return false;
    constexpr int64_t kYear = 366LL * 24 * 3600;
    // The limits are compared in whole seconds, before any conversion to the clock's finer unit
    // could overflow. The 366-day margin at both ends leaves callers room to add a year.
    const int64_t lowest = duration_cast<seconds>(system_clock::duration::min()).count() + kYear;
    const int64_t highest = duration_cast<seconds>(system_clock::duration::max()).count() - kYear;
    return static_cast<int64_t>(tt) >= lowest && static_cast<int64_t>(tt) <= highest;
}

// ---------------------------------------------------------------------------------------------
// Platform

Platform::Platform() : detected_(DetectLanguage()) {}

SystemLanguage Platform::systemLanguage() const { return override_ ? *override_ : detected_; }

SystemLanguage Platform::LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; also accept "-" as in "pt-BR".
    std::string name = Lower(locale);
    std::string modifier;
    // The modifier must be split off before the codeset: it comes last, so cutting at the dot
    // first would lose it. "sr_RS.UTF-8@latin" leaves modifier "latin" and name "sr_rs".
    if (const auto at = name.find('@'); at != std::string::npos) {
        modifier = name.substr(at + 1);
        name.resize(at);
    }
    if (const auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    // Reached for empty input and for names with nothing before the dot, such as ".UTF-8".
    if (name.empty()) return SystemLanguage::Unknown;
    if (name == "c" || name == "posix") return SystemLanguage::English;

    std::string language = name;
    std::string territory;
    if (const auto sep = name.find_first_of("_-"); sep != std::string::npos) {
        language = name.substr(0, sep);
        territory = name.substr(sep + 1);
    }
    if (language == "zh") {
        // The script or region decides: "zh_TW" and "zh-Hant-HK" (territory "hant-hk") are
        // Traditional, bare "zh" is plain Chinese, and the rest, such as "zh_CN", is Simplified.
        if (territory == "tw" || territory == "hk" || territory == "mo" || territory == "hant" ||
            territory.starts_with("hant") || modifier == "hant") {
            return SystemLanguage::ChineseTraditional;
        }
        if (territory.empty() && modifier.empty()) return SystemLanguage::Chinese;
        return SystemLanguage::ChineseSimplified;
    }
    // The territory is ignored from here on, so "pt_BR" and "pt_PT" both give Portuguese.
    for (const auto& e : kLocaleLanguages) {
        if (language == e.code) return e.language;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage Platform::DetectLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // The first non-empty variable settles it even if its language is not in the table: the
        // result is then Unknown, and later variables are not consulted.
        if (value && *value) return LanguageFromLocale(value);
    }
    return SystemLanguage::English;
}

bool Platform::SetLanguageOverride(std::string_view code) {
    if (code.empty()) {
        override_.reset();
        return true;
    }
    const std::string lower = Lower(code);
    // Codes such as "jp" and "vn" are found only in this table. "ja_JP" misses it and is resolved
    // as a locale name below.
    for (const auto& e : kGameCodes) {
        if (lower == e.code) {
            override_ = e.language;
            return true;
        }
    }
    const SystemLanguage fromLocale = LanguageFromLocale(lower);
    if (fromLocale != SystemLanguage::Unknown) {
        override_ = fromLocale;
        return true;
    }
    // The override is untouched at this point, so systemLanguage() names the language that stays
    // in effect.
    log::Warning("Platform: unknown language code \"" + Printable(code) + "\", keeping " +
                 SystemLanguageName(systemLanguage()));
    return false;
}

std::string Platform::version() const {
#ifdef TENFOLD_VERSION
    return TENFOLD_VERSION;
#else
    return "0.0.0";
#endif
}

// ---------------------------------------------------------------------------------------------
// Data directory and device id

namespace {
fs::path& ProcessDataDir() {
    // A function-local static is built on first use, so it exists even if another file's static
    // initialiser calls in early. All Platform objects in the process share it.
    static fs::path dir;
    return dir;
}
}  // namespace

// Only reaches a Platform whose own folder is still unset; one that has already called dataDir()
// keeps the path it cached.
void Platform::SetProcessDataDir(fs::path dir) { ProcessDataDir() = std::move(dir); }

fs::path Platform::DefaultDataDir() {
    if (!ProcessDataDir().empty()) return ProcessDataDir();
    // XDG: a relative XDG_DATA_HOME is invalid and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return fs::path(xdg) / "tenfold";
    }
    const char* home = std::getenv("HOME");
    std::string homeDir = home && *home ? home : "";
    if (homeDir.empty()) {
        // Covers processes started without HOME. getpwuid returns null when the user has no
        // account entry, which leaves homeDir empty for the last fallback.
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) homeDir = pw->pw_dir;
    }
    if (homeDir.empty()) return fs::temp_directory_path() / "tenfold";
    return fs::path(homeDir) / ".local" / "share" / "tenfold";
}

fs::path Platform::ExecutableDir() {
    std::error_code ec;
    // The error_code overload returns an error instead of throwing, for example when /proc is not
    // mounted; callers then get an empty path.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

fs::path Platform::ShareDir() {
    const fs::path exeDir = ExecutableDir();
    if (exeDir.empty()) return {};
    // The ".." is removed textually, without touching the disk, so the returned folder need not
    // exist.
    return (exeDir / ".." / "share" / "tenfold").lexically_normal();
}

fs::path Platform::DefaultConfigDir() {
    // XDG: a relative XDG_CONFIG_HOME is invalid and ignored.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "tenfold";
    const char* home = std::getenv("HOME");
    std::string homeDir = home && *home ? home : "";
    if (homeDir.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) homeDir = pw->pw_dir;
    }
    // Unlike the data folder there is no temporary-directory fallback, so callers must handle an
    // empty path.
    if (homeDir.empty()) return {};
    return fs::path(homeDir) / ".config" / "tenfold";
}

fs::path Platform::dataDir() {
    if (dataDir_.empty()) dataDir_ = DefaultDataDir();
    std::error_code ec;
    // Checked on each call, so a folder deleted while the program runs is created again. If
    // creation fails the path is returned anyway, and the later write reports its own error.
    if (!fs::is_directory(dataDir_, ec)) {
        fs::create_directories(dataDir_, ec);
        if (ec) log::Warning("Platform: cannot create data directory " + dataDir_.string() + ": " + ec.message());
    }
    return dataDir_;
}

void Platform::SetDataDir(fs::path dir) {
    // An empty path makes the next dataDir() call resolve the default again.
    dataDir_ = std::move(dir);
    deviceId_.clear();  // belongs to the directory it was read from
}

std::string Platform::deviceUniqueIdentifier() {
    if (!deviceId_.empty()) return deviceId_;
    const fs::path file = dataDir() / "device_id";
    std::error_code ec;
    if (fs::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::string stored(64, '\0');  // an id is 32 digits; never read a huge damaged file whole
        in.read(stored.data(), static_cast<std::streamsize>(stored.size()));
        // A short file sets the stream's fail bit, but gcount still tells how much arrived:
        // normally 33 bytes, the id and its newline. An oversized file fills all 64 and fails the
        // length test in IsHexId.
        stored.resize(static_cast<size_t>(in.gcount()));
        while (!stored.empty() && (stored.back() == '\n' || stored.back() == '\r')) stored.pop_back();
        if (IsHexId(stored)) {
            deviceId_ = stored;
            return deviceId_;
        }
        log::Warning("Platform: " + file.string() + " does not hold a device id; making a new one");
    }
    // Set before any writing, so every failure path below returns the same id for the rest of the
    // run.
    deviceId_ = NewDeviceId();
    // Write a temporary file and rename it over, so that a crash never leaves half an id.
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << deviceId_ << '\n';
        // Closing flushes the buffer, so a full disk shows up in the stream state tested next.
        // Testing before the close could miss it.
        out.close();
        if (!out) {
            log::Warning("Platform: cannot write " + file.string() + "; the device id lasts for this run only");
            fs::remove(temp, ec);
            return deviceId_;
        }
    }
    // The temporary file sits in the same folder, so the rename stays on one file system and
    // replaces a damaged old file in one step.
    fs::rename(temp, file, ec);
    if (ec) {
        log::Warning("Platform: cannot store " + file.string() + ": " + ec.message());
        fs::remove(temp, ec);
    }
    return deviceId_;
}

// ---------------------------------------------------------------------------------------------
// Screen

void Platform::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(width, 0);
    screenHeight_ = std::max(height, 0);
}

PixelRect Platform::safeArea() const {
    // Worked out on request, so without an explicit area a later SetScreenSize shows up here by
    // itself.
    return safeArea_ ? *safeArea_ : PixelRect{0, 0, screenWidth_, screenHeight_};
}

void Platform::SetSafeArea(PixelRect area) {
    if (area.width <= 0 || area.height <= 0) {
        safeArea_.reset();
    } else {
        // Stored as given, without clipping to the screen size.
        safeArea_ = area;
    }
}

// ---------------------------------------------------------------------------------------------
// Browser and mail

std::string Platform::PercentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // The loop variable is unsigned because std::isalnum is undefined for negative values. A
        // space becomes %20, not "+", and a two-byte UTF-8 letter becomes two escapes.
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string Platform::BuildMailtoUrl(const std::string& address, const std::string& subject,
                                     const std::string& body) {
    // Mail bodies use CRLF line breaks; a lone LF becomes one too.
    std::string crlfBody;
    for (size_t i = 0; i < body.size(); ++i) {
        // Looking at the previous byte leaves an existing CRLF alone: "a\nb" and "a\r\nb" both end
        // up as "a\r\nb".
        if (body[i] == '\n' && (i == 0 || body[i - 1] != '\r')) crlfBody += '\r';
        crlfBody += body[i];
    }
    std::string url = "mailto:";
    for (const char c : address) {
        // Only "@" stays literal. A "?" or "&" in the address is escaped, so it cannot begin the
        // query part or add a field to it.
        url += c == '@' ? std::string("@") : PercentEncode(std::string_view(&c, 1));
    }
    url += "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(crlfBody);
    return url;
}

std::optional<std::vector<std::string>> Platform::BuildOpenCommand(const std::string& url) {
    const auto colon = url.find(':');
    const std::string scheme = colon == std::string::npos ? "" : Lower(std::string_view(url).substr(0, colon));
    if (scheme != "http" && scheme != "https" && scheme != "mailto") return std::nullopt;
    const bool control = std::any_of(url.begin(), url.end(), [](char c) {
        // Without this cast, bytes above 0x7f could be negative, compare below 0x20 and cause URLs
        // with raw UTF-8 to be refused.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
    if (control) return std::nullopt;
    return std::vector<std::string>{"xdg-open", url};
}

bool Platform::OpenURL(const std::string& url) {
    const auto argv = BuildOpenCommand(url);
    if (!argv) {
        log::Warning("Platform: refusing to open \"" + Printable(url) + "\" (only http, https and mailto)");
        return false;
    }
    return Launch(*argv);
}

bool Platform::OpenMail(const std::string& address, const std::string& subject, const std::string& body) {
    // Goes through the virtual OpenURL, so a subclass that overrides only that method receives
    // mail links as well.
    return OpenURL(BuildMailtoUrl(address, subject, body));
}

// ---------------------------------------------------------------------------------------------
// Wall clock

std::chrono::system_clock::time_point Platform::Now() const {
    // LocalNow and TicksNow both read the time through here, so a replaced clock moves them too.
    return clock_ ? clock_() : std::chrono::system_clock::now();
}

}  // namespace eng
