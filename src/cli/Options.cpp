/*
 * Turns the program's arguments into an Options value in one pass from left to right, or into an
 * error for the first argument it cannot accept. Common options are stored in their own fields
 * wherever they stand. The first plain word must name a registered command, and what follows it
 * that is not a common option is kept in order for that command. Seeds, language codes and remote
 * configuration URLs go through the checks defined here before they are stored. Handing the URL on
 * through the environment is a separate step that works on the parsed result.
 */
#include "cli/Options.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "cli/CommandRegistry.h"
#include "engine/Text.h"

namespace tenfold::cli {

namespace {

std::string LanguageList() {
    std::string list;
    for (const auto code : kLanguageCodes) {
        if (!list.empty()) list += ", ";
        list += code;
    }
    return list;
}

}  // namespace

std::optional<uint64_t> ParseSeed(std::string_view text) { return eng::ParseUnsigned(text); }

bool IsLanguageCode(std::string_view code) {
    return std::find(kLanguageCodes.begin(), kLanguageCodes.end(), code) != kLanguageCodes.end();
}

std::string RemoteConfigUrlProblem(std::string_view url) {
    const size_t colon = url.find("://");
    // Without "://" the scheme becomes empty and is refused just below, so the later colon + 3
    // never works on npos.
    std::string scheme(url.substr(0, colon == std::string_view::npos ? 0 : colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https" && scheme != "file") return "an http, https or file URL";
    const std::string_view rest = url.substr(colon + 3);
    if (rest.empty()) return "a URL with a host or a path after '" + scheme + "://'";
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; })) {
        return "a URL without spaces or control characters";
    }
    if (scheme == "file") {
        // file:///path or file://localhost/path
        if (rest.front() != '/' && rest.substr(0, rest.find('/')) != "localhost") {
            return "a file URL of a local path (file:///path)";
        }
        return {};
    }
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return "a URL without a user name or password";
    if (authority.empty() || authority.front() == ':') return "an " + scheme + " URL with a host";
    return {};
}

void ApplyRemoteConfigUrl(const Options& options) {
    if (options.remoteConfigUrl.empty()) return;
    ::setenv("TENFOLD_REMOTE_CONFIG", options.remoteConfigUrl.c_str(), 1);
}

ParseResult ParseCommandLine(const std::vector<std::string>& args, const CommandRegistry& registry) {
    ParseResult result;
    Options& o = result.options;
    bool endOfOptions = false;
    bool impliedPlay = false;  // the command is "play" only because of a window option

    // The result returned with the error still carries the options read so far, so callers have to
    // test ok() before using them.
    const auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    // Only the first word is looked up in the registry; once a command is set, words are handed to
    // it unchecked.
    const auto takeWord = [&](const std::string& word) -> bool {
        if (!o.command.empty()) {
            o.commandArgs.push_back(word);
            return true;
        }
        if (!registry.Find(word)) return false;
        o.command = word;
        return true;
    };

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument count as words, as does everything after "--", even if
        // it looks like an option.
        if (endOfOptions || arg.size() < 2 || arg[0] != '-') {
            if (!takeWord(arg)) return fail("unknown command '" + arg + "'");
            continue;
        }
        if (arg == "--") {
            endOfOptions = true;
            continue;
        }

        // "--name=value" or "--name value".
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        std::optional<std::string> inlineValue;
        if (equals != std::string::npos) inlineValue = arg.substr(equals + 1);
        // Taking the value from the next argument advances i, so call this at most once per
        // option. The next argument is taken even when it starts with a dash: "--seed --verbose"
        // fails on "--verbose" as a seed. "--seed=" yields an empty value and leaves the next
        // argument alone.
        const auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };

        if (name == "--help" || name == "-h" || name == "--version") {
            if (inlineValue) return fail("option " + name + " takes no value");
            (name == "--version" ? o.version : o.help) = true;
        } else if (name == "--record") {
            const auto text = value();
            if (!text || text->empty()) return fail("option --record needs a file to write");
            o.record = *text;
        } else if (name == "--data-dir" || name == "--assets" || name == "--screenshot") {
            const auto text = value();
            // An empty path is refused because an empty field in Options means the option was not
            // given.
            if (!text || text->empty()) return fail("option " + name + " needs a path");
            if (name == "--data-dir") {
                o.dataDir = *text;
            } else if (name == "--assets") {
                o.assetsDir = *text;
            } else {
                // Only the command is withdrawn, not its arguments: "--window 540x1170
                // --screenshot a.png" ends as screenshot with "--window" and "540x1170" in
                // commandArgs. A "play" typed by the user stays and leads to the error below.
                if (impliedPlay && o.command == "play") o.command.clear();
                if (!o.command.empty() && o.command != "screenshot") {
                    return fail("--screenshot cannot be combined with the command '" + o.command + "'");
                }
                if (!registry.Find("screenshot")) return fail("this build cannot take screenshots");
                o.command = "screenshot";
                o.screenshot = *text;
            }
        } else if (name == "--seed") {
            const auto text = value();
            if (!text) return fail("option --seed needs a number");
            const auto seed = ParseSeed(*text);
            if (!seed) return fail("--seed takes an unsigned integer (0 to 18446744073709551615), not '" + *text + "'");
            o.seed = seed;
        } else if (name == "--lang") {
            const auto text = value();
            if (!text) return fail("option --lang needs a language code");
            if (!IsLanguageCode(*text)) return fail("unknown language '" + *text + "' (one of " + LanguageList() + ")");
            o.lang = *text;
        } else if (name == "--remote-config") {
            const auto text = value();
            if (!text || text->empty()) return fail("option --remote-config needs a URL");
            if (const std::string problem = RemoteConfigUrlProblem(*text); !problem.empty()) {
                // A URL with a password is not repeated on the screen.
                const bool secret = text->find('@') != std::string::npos;
                return fail("--remote-config takes " + problem + (secret ? std::string() : ", not '" + *text + "'"));
            }
            o.remoteConfigUrl = *text;
        } else if (name == "--verbose") {
            if (inlineValue) return fail("option --verbose takes no value");
            o.verbose = true;
        } else if ((name == "--fullscreen" || name == "--window") && o.command.empty() && registry.Find("play")) {
            // `tenfold --fullscreen`, `tenfold --window 540x1170` play in a window; a later
            // --screenshot takes the window size for its image.
            o.command = "play";
            impliedPlay = true;
            o.commandArgs.push_back(arg);
            // The size moves along with its option here, so the loop does not examine it as an
            // argument of its own.
            if (name == "--window" && !inlineValue && i + 1 < args.size()) o.commandArgs.push_back(args[++i]);
        } else if (!o.command.empty()) {
            // The argument is passed on whole, with any "=value". A value standing separately
            // follows as a word in the next round.
            o.commandArgs.push_back(arg);  // the command's own option
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    // The commands that play games record them; the others refuse the option rather than
    // run without writing the record asked for.
    if (!o.record.empty() && !o.command.empty() && o.command != "play" && o.command != "drive" && o.command != "sim") {
        // This has to wait until the loop is done, since --record may come before the command, as
        // in "--record FILE sim". Without a command the option is accepted, because that means
        // playing in a window.
        return fail("--record records the games of play, drive and sim, not of '" + o.command + "'");
    }
    return result;
}

}  // namespace tenfold::cli
