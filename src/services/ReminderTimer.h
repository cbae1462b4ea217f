// The desktop's user-level timer that delivers the game's reminders while the game is closed:
// it runs "tenfold reminders --notify-due" now and then, which shows every reminder that has
// come due (and removes it). The game installs it while the reminders switch is on and removes
// it when the switch goes off. Where the desktop has no such timer, reminders missed while
// the game was closed are shown at its next start instead (LocalNotification::TakeMissed).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tenfold {

class ReminderTimer {
public:
    virtual ~ReminderTimer() = default;
    // Whether this desktop runs such timers for the user.
    virtual bool Available() const = 0;
    // Makes the timer run `program reminders --notify-due --data-dir dataDir`; true when it
    // is in place (already or now).
    virtual bool Install(const std::filesystem::path& program, const std::filesystem::path& dataDir) = 0;
    // Takes the timer away (nothing to do when there is none); true when none is left.
    virtual bool Remove() = 0;
    virtual bool Installed() const = 0;
};

// A systemd user timer and its service, "tenfold-reminders.timer" / ".service", in the user's
// unit folder (~/.config/systemd/user), enabled with systemctl --user. It fires at every full
// and half hour, and after a sleep or a boot that missed one (Persistent).
class SystemdUserTimer : public ReminderTimer {
public:
    static constexpr const char* UNIT = "tenfold-reminders";
    // Runs a program with its arguments (argv[0] is the program, looked up on PATH) and
    // answers its exit status (-1 when it could not run).
    using Runner = std::function<int(const std::vector<std::string>& argv)>;

    // The user's unit folder and systemctl; available where the user's systemd instance
    // runs (its private socket under $XDG_RUNTIME_DIR).
    SystemdUserTimer();
    SystemdUserTimer(std::filesystem::path unitDir, Runner run, bool available);

    bool Available() const override { return available_; }
    bool Install(const std::filesystem::path& program, const std::filesystem::path& dataDir) override;
    bool Remove() override;
    bool Installed() const override;

    std::filesystem::path servicePath() const { return unitDir_ / (std::string(UNIT) + ".service"); }
    std::filesystem::path timerPath() const { return unitDir_ / (std::string(UNIT) + ".timer"); }

    // The unit files' text.
    static std::string ServiceText(const std::filesystem::path& program, const std::filesystem::path& dataDir);
    static std::string TimerText();
    // One word of an ExecStart line: in double quotes, with `\` and `"` escaped and the
    // specifiers `%` and `$` doubled, so a path with spaces or those signs stays one argument.
    static std::string Quote(const std::string& word);
    // The user's unit folder: $XDG_CONFIG_HOME/systemd/user, else ~/.config/systemd/user.
    static std::filesystem::path DefaultUnitDir();

private:
    bool Systemctl(const std::vector<std::string>& args) const;

    std::filesystem::path unitDir_;
    Runner run_;
    bool available_ = false;
};

}  // namespace tenfold
