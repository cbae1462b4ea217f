/*
 * Sets up the profile, outside services and reminder scheduler on the first scene's root, then
 * reacts to focus gains, ad-view changes and rewarded ads. Awake has to come first, because it
 * fills the service slots and creates the objects that the other methods dereference; Start then
 * attaches the toast check and applies the reminder switch. Sessions are destroyed by object name
 * but read back through currentGame_. Delayed work runs as sequences, so a comeback counts only if
 * its wait ends without a cancel.
 */
#include "app/AppMain.h"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "services/GameServices.h"
#include "game/IGameSession.h"
#include "services/LocalNotification.h"
#include "services/ProfileReports.h"
#include "services/ReminderTimer.h"
#include "app/ThirdPartySDKInit.h"
#include "content/StringTable.h"
#include "data/GameSettings.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "data/UserCollect.h"
#include "game/GameManager.h"
#include "game/GameSave.h"
#include "game/InGameTemplate.h"
#include "ui/UICollectToastMessage.h"
#include "ui/UIViewManager.h"

namespace tenfold {

AppMain* AppMain::instance_ = nullptr;

namespace {

std::string FormatLocalTime(const eng::LocalTime& t) {
    // A four-digit year gives 19 characters plus the terminator, so 32 bytes leave room; snprintf
    // would cut longer text rather than overrun.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

constexpr int64_t kTicksPerMinute = 60 * eng::LocalTime::kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;

}  // namespace

AppMain::AppMain(AppServices services) : services_(std::move(services)) {}

AppMain::~AppMain() {
    // The comparison matters when a duplicate root dies: it must not unregister the first one.
    if (instance_ == this) instance_ = nullptr;
}

void AppMain::Awake() {
    if (instance_ && instance_ != this) {
        // A root of a later scene never replaces the first one.
        duplicate_ = true;
        // Returning here leaves user_ and localNoti_ null in the duplicate, which is why Start,
        // OnDestroy and the focus handler test duplicate_ before doing anything.
        engine().scene().Destroy(gameObject());
        return;
    }
    gameObject()->DontDestroyOnLoad();
    eng::Platform& platform = engine().platform();
    platform.SetSleepTimeout(eng::SleepTimeout::NeverSleep);
    platform.SetTargetFrameRate(TARGET_FRAME_RATE);

    instance_ = this;
    CommandADReward::SetWatcher(this);

    // Must precede ProfileReports, which dereferences services_.gameServices.
    services_.FillDefaults();
    user_ = std::make_unique<User>(engine().prefs());
    // The profile's milestones (levels, collected features) become achievements.
    reports_ = std::make_unique<ProfileReports>(*services_.gameServices);
    reports_->Follow(*user_);
    // A scheduler handed in is moved out of services_, so from here on localNoti_ is the one to
    // use.
    localNoti_ = services_.localNoti ? std::move(services_.localNoti) : std::make_unique<LocalNotification>();
    ThirdPartySDKInit::Init(services_);
    StringTable::Load();
    // The game-session template (kept if the front end or a test put its own there first).
    InGameTemplate::Register(engine());

    Listen(platform.onFocusChanged, [this](bool focused) { OnApplicationFocus(focused); });
}

void AppMain::Start() {
    if (duplicate_ || started_) return;
    started_ = true;
    // The focus that comes with the launch never counts as a comeback.
    LateCancelAppFocusInAD();
    Listen(user_->onUpdateViewAD, [this] { CheckCollectToast(); });
    // Scheduling may throw, and a failure here is only logged so that the launch goes on without
    // reminders.
    try {
        ApplyReminderSwitch();
    } catch (const std::exception& e) {
        eng::log::Error(LOG_REMINDER_ERROR);
        eng::log::Info(std::string("Reminder scheduling failed: ") + e.what());
    } catch (...) {
        eng::log::Error(LOG_REMINDER_ERROR);
    }
}

void AppMain::OnDestroy() {
    if (duplicate_) return;
    showAppFocusInAd.Cancel();
    if (instance_ == this) instance_ = nullptr;
    CommandADReward::Leave(this);
}

void AppMain::OnRewardedAdEarned() { user_->SetViewAd(user_->viewAd() + 1); }

GameServices& AppMain::gameServices() const {
    // The fallback covers calls made before Awake has filled the slot.
    return services_.gameServices ? *services_.gameServices : GameServices::instance();
}

// --- game session ----------------------------------------------------------------------------

eng::GameObject* AppMain::CreateGame() {
    DestroyInGame();
    eng::GameObject* game = engine().resources().Instantiate(gameMgrSource);
    if (!game) {
        eng::log::Error("No game-session template under " + gameMgrSource);
        return nullptr;
    }
    // The session is handed the player's profile (and the recorder, if any) before its first frame.
    if (auto* session = game->GetComponent<GameManager>()) {
        session->SetUser(&user());
        session->SetMoveObserver(moveObserver());
    }
    game->SetName(IN_GAME_NAME);
    game->SetLocalPosition({0.f, 0.f, 0.f});
    game->SetLocalScale(1.f);
    // Has to be set before the next line, since currentSession looks the session up through
    // currentGame_.
    currentGame_ = game;
    if (IGameSession* session = currentSession()) session->KeepGameWaiting();
    return game;
}

// The saved game is cleared even if the template turns out to be missing; in that case
// currentSession is null and no entrance plays.
void AppMain::GameStart() {
    // A new game: the one waiting in the store, if any, is given up.
    GameSave::Clear(engine().prefs());
    CreateGame();
    if (IGameSession* session = currentSession()) session->AutoPlayEntranceAni();
}

void AppMain::DestroyInGame() {
    eng::Scene& scene = engine().scene();
    // One at a time, until none is left: exactly one game exists after CreateGame.
    while (eng::GameObject* game = scene.Find(IN_GAME_NAME)) scene.DestroyImmediate(game);
    currentGame_.reset();
}

eng::GameObject* AppMain::currentGame() const {
    eng::GameObject* game = currentGame_.get();
    // The reference can still yield an object already marked destroyed, which callers must see as
    // no game.
    return game && !game->isDestroyed() ? game : nullptr;
}

IGameSession* AppMain::currentSession() const {
    eng::GameObject* game = currentGame();
    if (!game) return nullptr;
    if (auto* session = game->GetComponent<IGameSession>()) return session;
    return game->GetComponentInChildren<IGameSession>(true);
}

// --- reminders -------------------------------------------------------------------------------

namespace {
AppMain::ReminderTimerFactory& TimerFactory() {
    // Built on first use and shared by all roots; it stays empty, and so tests false, until a
    // factory is set.
    static AppMain::ReminderTimerFactory factory;
    return factory;
}
}  // namespace

void AppMain::SetReminderTimerFactory(ReminderTimerFactory factory) { TimerFactory() = std::move(factory); }

namespace {
IMoveObserver*& MoveObserverSlot() {
    static IMoveObserver* observer = nullptr;
    return observer;
}
}  // namespace

void AppMain::SetMoveObserver(IMoveObserver* observer) { MoveObserverSlot() = observer; }

IMoveObserver* AppMain::moveObserver() { return MoveObserverSlot(); }

void AppMain::ApplyReminderSwitch() {
    // The factory runs only while no timer is held, so a timer handed in wins and later switch
    // changes reuse the same one.
    if (!services_.reminderTimer && TimerFactory()) services_.reminderTimer = TimerFactory()();
    ReminderTimer* timer = services_.reminderTimer.get();
    if (!GameSettings::push(engine().prefs())) {
        localNoti_->Clear();
        if (timer) timer->Remove();
        eng::log::Info("Reminders are off: none scheduled");
        return;
    }
    RegisterLocalNotis();
    if (timer && timer->Available()) {
        // With the error code, a failed read of the executable's link skips the timer install
        // instead of throwing; the reminders registered above stay scheduled.
        std::error_code ec;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) timer->Install(program, engine().platform().dataDir());
    }
}

std::string AppMain::TakeMissedReminder() {
    if (!GameSettings::push(engine().prefs())) return {};
    return localNoti_->TakeMissed();
}

void AppMain::RegisterLocalNotis() {
    const std::string text = StringTable::Get(REMINDER_TEXT_ID);
    const std::string title = engine().platform().productName();
    const eng::LocalTime now = engine().platform().LocalNow();
    // The cast widens the sum to 64 bits before it is scaled to ticks. At 14:30:05 the sum is
    // 50400 + 1800 + 5 = 52205 seconds, and subtracting the result from now gives today's
    // midnight.
    const int64_t sinceMidnight =
        (static_cast<int64_t>(now.hour) * 3600 + now.minute * 60 + now.second) * eng::LocalTime::kTicksPerSecond +
        now.subTicks;
    const int64_t today = now.ToTicks() - sinceMidnight;
    for (int n = 1; n <= DAILY_REMINDER_COUNT; ++n) {
        // Counting starts at 1, so today's noon is never used: a launch on Monday at 09:00 gives
        // Tuesday 12:00 up to next Monday 12:00. Adding ticks carries over month and year ends.
        const eng::LocalTime fireTime =
            eng::LocalTime::FromTicks(today + n * eng::LocalTime::kTicksPerDay + DAILY_REMINDER_HOUR * kTicksPerHour);
        eng::log::Info("RegisterLocalNoti: " + FormatLocalTime(fireTime) + " / " + title + " / " + text);
        if (services_.sendReminder) {
            services_.sendReminder(n, title, text, fireTime);
        } else {
            localNoti_->Send(n, title, text, fireTime);
        }
    }
}

// --- collection toast --------------------------------------------------------------------------

void AppMain::CheckCollectToast() {
    eng::PreferenceStore& prefs = engine().prefs();
    CollectFeatureType candidate = CollectFeatureType::None;
    for (int i = 0; i < TOAST_CANDIDATES; ++i) {
        // Each round passes the previous candidate back in, so the search moves on past features
        // already announced. It ends at None, at the first unannounced feature, or after
        // TOAST_CANDIDATES rounds.
        candidate = user_->collect.CheckCollectEnableByViewAD(user_->viewAd(), candidate);
        if (candidate == CollectFeatureType::None) return;
        // The feature's number completes the key, so each has its own mark: number 3 uses
        // "collect.toastmsg.adviewtype3".
        const std::string key = TOAST_SHOWN_KEY_PREFIX + std::to_string(static_cast<int>(candidate));
        if (prefs.GetInt(key, 0) != 1) {
            OpenCollectToast(candidate);
            prefs.SetInt(key, 1);
            return;
        }
    }
}

void AppMain::OpenCollectToast(CollectFeatureType feature) {
    UIViewManager* views = UIViewManager::instance();
    ViewController* toast = views ? views->collectToastMessage.get() : nullptr;
    if (!toast) {
        eng::log::Info("Collection toast due, but this scene has no toast view");
        return;
    }
    // A toast view of another class still opens, only without the animal set.
    if (auto* banner = dynamic_cast<UICollectToastMessage*>(toast)) banner->SetAnimal(feature);
    toast->Open();
}

// --- comeback sequence -------------------------------------------------------------------------

void AppMain::OnApplicationFocus(bool focused) {
    if (!focused || duplicate_) return;
    const int64_t elapsed = engine().platform().LocalNow().ToTicks() - backgroundAdViewDateTime.ToTicks();
    // The limit is inclusive: after a comeback at 10:00, focus at 10:14 is ignored and focus at
    // 10:15 counts. The initial minimum date-time lets the first focus through.
    enableBackgroundADView = elapsed >= BACKGROUND_AD_VIEW_INTERVAL_MIN * kTicksPerMinute;
    if (!enableBackgroundADView) return;

    // A new focus gain restarts the wait, so at most one comeback is pending.
    showAppFocusInAd.Cancel();
    showAppFocusInAd = eng::Sequence(this)
                           .Wait(COMEBACK_WAIT)
                           .Then([this] {
                               // Full-screen ads never interrupt play: the moment passes with
                               // its event alone.
                               services_.screenEvent(COMEBACK_EVENT);
                               // Stamped when the event is sent, not at the focus gain, so a
                               // cancelled wait does not start a new interval.
                               backgroundAdViewDateTime = engine().platform().LocalNow();
                           })
                           .Start(engine());
}

void AppMain::CancelAppFocusInAD() { showAppFocusInAd.Cancel(); }

void AppMain::LateCancelAppFocusInAD() {
    CancelAppFocusInAD();
    // Catches focus that returns just after the call: arriving at 0.1 s, it would fire at 0.6 s,
    // but this cancel comes at 0.3 s. LATE_CANCEL_WAIT must therefore stay below COMEBACK_WAIT.
    eng::Sequence(this).Wait(LATE_CANCEL_WAIT).Then([this] { CancelAppFocusInAD(); }).Start(engine());
}

}  // namespace tenfold
