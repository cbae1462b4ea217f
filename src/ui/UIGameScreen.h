// The game screen around the board: builds the HUD of every game session (the top bar, the
// experience bar and the item buttons on an overlay canvas under the session object) and
// registers the four in-game popups with the view registry. Also the few helpers those
// widgets share: the live session, its profile and input lock, rewarded ads, counting texts,
// the count pop and the conversions between the board's world and the HUD canvas.
#pragma once

#include <cstdint>
#include <functional>

#include "services/ads/AdPlacement.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace eng {
class Engine;
class GameObject;
class RectTransform;
class UIText;
}  // namespace eng

namespace tenfold {

class GameManager;
class User;

class UIGameScreen {
public:
    static constexpr const char* HUD_OBJECT = "GameHud";
    // The HUD draws below every view of the view manager's canvas.
    static constexpr int HUD_SORTING_ORDER = -10;
    static constexpr float POP_SCALE = 1.4f;
    static constexpr float POP_TIME = 0.1f;
    static constexpr float LOBBY_FADE = 0.5f;

    // Registers the four popups ("gameContinue", "gameOver", "gamePause", "gameReward") and
    // makes every game session get its HUD. Once at start-up, before the first scene.
    static void Register();
    // Builds the HUD onto a session and hands its widgets to the session.
    static void BuildHud(GameManager& session);

    // --- shared by the game's widgets and popups ---
    static GameManager* Session();
    // The session's profile, else the application root's, else null.
    static User* CurrentUser();
    // The game's touch input is locked (a popup, an effect), or there is no game.
    static bool InputLocked();
    static bool IsGameOver();
    // Shows a rewarded ad paying for `placement`; `onRewarded` runs only when the reward is earned.
    static void ShowRewardedAd(std::function<void()> onRewarded, AdPlacement placement);
    // Back to the lobby without a session (fade, then the first scene is reloaded).
    static void ReturnToLobby(eng::Engine& engine);

    // Counts `text` from `from` to `to` with thousands separators (32-bit values).
    static eng::TweenPtr CountUp(eng::UIText* text, int32_t from, int32_t to, float duration,
                                 std::function<void()> onStep = nullptr);
    // Pops `object` to POP_SCALE and back, POP_TIME each way.
    static void Pop(eng::GameObject* object);

    // The anchored position that puts a centre-anchored child of `parent` over world point
    // `world` as the main camera shows it.
    static eng::Vec2 WorldToAnchored(eng::Engine& engine, const eng::RectTransform& parent, eng::Vec3 world);
    // The world point under the centre of a UI rect.
    static eng::Vec3 AnchoredToWorld(eng::Engine& engine, const eng::RectTransform& rect);
};

}  // namespace tenfold
