// The application root: one object from the first scene to the end of the process. It owns
// the player profile, the reminder scheduler and the outside services; creates and destroys
// the game-session object ("InGame"); schedules the seven daily reminders at every launch;
// opens the collection toast when watching ads makes a feature claimable; and sends the
// comeback event when the player returns to the app after a while.
//
// The root is a component on a root object that survives scene loads. A second root (the
// first scene loaded again) destroys its object at once and changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/AppServices.h"
#include "services/ads/CommandADReward.h"
#include "core/GameTypes.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Platform.h"
#include "engine/Scheduler.h"
#include "ui/IAppFlow.h"

namespace eng {
class GameObject;
}

namespace tenfold {

class GameServices;
class IGameSession;
class IMoveObserver;
class LocalNotification;
class ProfileReports;
class User;

class AppMain : public eng::Component, public IAppFlow, public CommandADReward::Watcher {
public:
    static constexpr int32_t BACKGROUND_AD_VIEW_INTERVAL_MIN = 15;
    static constexpr float COMEBACK_WAIT = 0.5f;
    static constexpr float LATE_CANCEL_WAIT = 0.3f;
    static constexpr int DAILY_REMINDER_COUNT = 7;
    static constexpr int DAILY_REMINDER_HOUR = 12;
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr int TOAST_CANDIDATES = 4;
    static constexpr const char* IN_GAME_NAME = "InGame";
    static constexpr const char* GAME_TEMPLATE = "Prefab/InGame";
    static constexpr const char* REMINDER_TEXT_ID = "localpush_msg_1";
    static constexpr const char* TOAST_SHOWN_KEY_PREFIX = "collect.toastmsg.adviewtype";
    static constexpr const char* COMEBACK_EVENT = "a02_int_comeback_ad_view";
    static constexpr const char* LOG_REMINDER_ERROR = "error register local noti";

    explicit AppMain(AppServices services = {});
    ~AppMain() override;

    // The single root, or null before the first scene (and after its engine is gone).
    static AppMain* instance() { return instance_; }
    // Forgets the single root without touching its object (tests that drop an engine).
    static void ResetInstance() {
        CommandADReward::Leave(instance_);
        instance_ = nullptr;
    }

    // Template path of the game-session object; set before the first game.
    std::string gameMgrSource = GAME_TEMPLATE;

    User& user() const override { return *user_; }
    GameServices& gameServices() const override;
    LocalNotification& localNoti() const { return *localNoti_; }
    AppServices& services() { return services_; }

    // --- Game session ------------------------------------------------------------------------
    // Removes the current game and builds a fresh session object named "InGame" at the
    // origin with unit scale. Returns it, or null when the template is missing.
    eng::GameObject* CreateGame() override;
    // A new game: gives up the game waiting in the store (if any), then CreateGame and
    // the new game's entrance at once. (The lobby's Play continues a waiting game.)
    void GameStart() override;
    // Destroys the scene object named "InGame" at once (a new one can follow in the same
    // frame). Nothing happens when there is none. Not to be called from the session's own
    // components.
    void DestroyInGame() override;
    // The current session object, or null.
    eng::GameObject* currentGame() const override;
    // Its session component, or null.
    IGameSession* currentSession() const;

    // --- Comeback sequence ---------------------------------------------------------------------
    // Stops the pending comeback sequence, if any.
    void CancelAppFocusInAD();
    // Stops it now and once more 0.3 s later (callers of the game's own full-screen outside
    // screens: the focus they give back must not count as a comeback).
    void LateCancelAppFocusInAD() override;
    bool comebackPending() const { return showAppFocusInAd.IsRunning(); }

    eng::TimerHandle showAppFocusInAd;
    bool enableBackgroundADView = true;
    // When the last comeback sequence ended; the minimum date-time before the first one.
    eng::LocalTime backgroundAdViewDateTime{};

    // --- Start-up work, public for the automation driver and tests ---------------------------
    // Schedules reminders 1 to 7 at noon on each of the next seven days. Throws what the
    // scheduler throws.
    void RegisterLocalNotis();
    // Follows the reminders switch: on, the daily reminders are scheduled and the desktop
    // timer (if any) installed; off, every reminder and the timer are removed.
    void ApplyReminderSwitch() override;
    // The text of a reminder missed while the game was closed, once (empty: none, or the
    // switch is off).
    std::string TakeMissedReminder() override;
    // Makes the window's roots use the desktop timer this gives (the play command sets it).
    using ReminderTimerFactory = std::function<std::unique_ptr<ReminderTimer>()>;
    static void SetReminderTimerFactory(ReminderTimerFactory factory);
    // Every game session created from now on tells its moves to `observer` (null: none); the
    // play and drive commands record the games this way. The observer must outlive the sessions.
    static void SetMoveObserver(IMoveObserver* observer);
    static IMoveObserver* moveObserver();
    // The collection toast check after a change of the ad-view count.
    void CheckCollectToast();

    // --- Around a rewarded ad (CommandADReward::Watcher) -----------------------------------
    // One more ad watched in the profile.
    void OnRewardedAdEarned() override;
    // The focus the ad takes and gives back is no comeback.
    void OnRewardedAdAround() override { LateCancelAppFocusInAD(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnApplicationFocus(bool focused);
    void OpenCollectToast(CollectFeatureType feature);

    static AppMain* instance_;

    AppServices services_;
    std::unique_ptr<User> user_;
    std::unique_ptr<ProfileReports> reports_;
    std::unique_ptr<LocalNotification> localNoti_;
    eng::Ref<eng::GameObject> currentGame_;
    bool duplicate_ = false;
    bool started_ = false;
};

}  // namespace tenfold
