// What the game session asks of the screens: the popups of a game by their view names (the
// continue offer, the reward popup, the game-over view), opening and closing them, and the
// fade to the lobby. The scene's view manager (ui) implements it and hands itself down here
// while it lives; without one (a game with no screen) `current()` is null and the session
// goes on without popups.
#pragma once

#include <functional>
#include <string_view>

namespace tenfold {

class IGameContinueView;
class IGameOverView;
class IGameRewardView;

class IGameScreens {
public:
    virtual ~IGameScreens() = default;

    // The screens of the running scene, or null.
    static IGameScreens* current() { return current_; }
    // Called by the implementation as it starts and ends (null: `screens` goes away).
    static void SetCurrent(IGameScreens* screens) { current_ = screens; }
    static void Leave(IGameScreens* screens) {
        if (current_ == screens) current_ = nullptr;
    }

    // Whether a view is kept under `name`.
    virtual bool HasView(std::string_view name) const = 0;
    // The view under `name` as the session talks to it, or null.
    virtual IGameContinueView* ContinueView(std::string_view name) const = 0;
    virtual IGameRewardView* RewardView(std::string_view name) const = 0;
    virtual IGameOverView* GameOverView(std::string_view name) const = 0;
    virtual bool Open(std::string_view name) = 0;
    virtual bool Close(std::string_view name) = 0;
    virtual bool IsOpen(std::string_view name) const = 0;
    // Fades the screen out, runs `onComplete` after `time` seconds, fades back in.
    virtual void Fade(float time, std::function<void()> onComplete) = 0;

private:
    static inline IGameScreens* current_ = nullptr;
};

}  // namespace tenfold
