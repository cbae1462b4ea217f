// The start screen: the game's title, a pulsing play button and a row of five tool buttons
// (store, daily reward, options, collection, leaderboard) with badges on the reward and
// collection buttons. Whenever it is shown a fresh game already waits behind it; the play
// button runs the exit animation, which starts that game's entrance and then closes the
// lobby. The lobby also opens the weekly gift by itself when one can be received.
#pragma once

#include <string>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "ui/ViewController.h"

namespace eng {
class Animator;
class CanvasGroup;
class GameObject;
class Scene;
class UIText;
}  // namespace eng

namespace tenfold {

class UIViewManager;

class UILobby : public ViewController {
public:
    static constexpr const char* VIEW_NAME = "lobby";
    static constexpr const char* OBJECT_NAME = "Lobby";

    // Animations of the lobby and its logo, and the events inside them.
    static constexpr const char* ANI_ENTRANCE = "Lobby_Entrance";
    static constexpr const char* ANI_GOTO_INGAME = "Lobby_Goto_InGame";
    static constexpr const char* ANI_LOGO_IDLE = "Lobby_Logo_Idle";
    static constexpr float ENTRANCE_TIME = 0.6f;
    static constexpr float GOTO_INGAME_TIME = 0.7f;
    static constexpr float GAME_APPEARS_AT = 0.35f;  // normalised time of OnFinishAnimation(0)
    static constexpr float LOGO_IDLE_TIME = 2.4f;

    // Play-button pulse and the music volumes in and out of the lobby.
    static constexpr float PULSE_SCALE = 1.04f;
    static constexpr float PULSE_TIME = 0.4f;
    // How often the lobby looks whether another screen is in front of it (seconds).
    static constexpr float COVER_CHECK_INTERVAL = 0.25f;
    static constexpr float LOBBY_MUSIC_VOLUME = 0.7f;
    static constexpr float GAME_MUSIC_VOLUME = 0.15f;

    static constexpr int TOOL_COUNT = 5;
    // Object names of the buttons, as automation taps them.
    static constexpr const char* PLAY_BUTTON = "lobby.play";
    // The Play button's caption: "Play", or "Continue" while a game waits in the store.
    static constexpr const char* PLAY_LABEL = "lobby_play";
    static constexpr const char* CONTINUE_LABEL = "lobby_continue";
    static constexpr const char* TOOL_BUTTONS[TOOL_COUNT] = {"lobby.store", "lobby.reward", "lobby.option",
                                                           "lobby.collect", "lobby.rank"};

    eng::Ref<eng::GameObject> trPlayBtn;
    eng::Ref<eng::GameObject> trTitle;
    eng::Ref<eng::GameObject> trTitleWood;
    eng::Ref<eng::GameObject> collectBadge;
    eng::Ref<eng::GameObject> rewardBadge;
    eng::Ref<eng::Animator> aniLogo;
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::UIText> txtBest;
    // The game waiting behind the lobby.
    eng::Ref<eng::GameObject> inGame;
    bool firstTick = true;

    // Builds the lobby's object tree under `parent` (the view manager's object).
    static UILobby* Build(eng::Scene& scene, eng::GameObject* parent);
    // Registers the lobby with the view registry (first, so the scene shows it first).
    static void Register();

    // Button handlers.
    void OnClickPlay();
    void OnClickToolBtn(int idx);
    void OnClickDailyCheck();
    // Called by events inside the lobby's animations.
    void OnFinishAnimation(int idx);
    void StartLogoAniIdle();

    // Opens the reward view on its weekly tab when a weekly gift can be received; whether
    // it opened.
    bool OpenWeeklyRewardIfPossible();
    // Refreshes the daily gifts and the reward badge.
    void DailyCheck();
    void UpdateRewardBadge();

protected:
    void Awake() override;
    void OnEnable() override;
    // Captions the Play button for the game waiting in the store, if any.
    void RefreshPlayLabel();
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CreateGame();
    void FirstFrame();
    void StartPlayPulse();
    // Holds the logo's sway and the Play button's pulse while another screen is in front.
    void HoldStillWhileCovered();
    void RefreshBest();
    void OnApplicationFocus(bool focused);
    void AddClips();
    UIViewManager* views() const;

    eng::Ref<eng::CanvasGroup> group_;
    eng::SubscriptionId rewardCloseSubscription_ = 0;
    eng::TweenPtr pulse_;
    bool held_ = false;          // covered by another screen: the motion holds
    float nextCoverCheck_ = 0.f;  // seconds until the next look at what is in front
};

}  // namespace tenfold
