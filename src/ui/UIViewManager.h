// The view manager of a scene: owns the scene's named views, holds the game's input while a
// view is shown, and offers the fade-to-black transition. There is no navigation stack:
// callers open the view they need, and views close themselves.
//
// Views live below the manager's object. Each one is known by its field name ("lobby",
// "option", "store", "reward", "collect", "gameContinue", "gameReward", "gamePause",
// "gameOver", "collectToastMessage"); views without a field (the two reward tabs) are still
// wired. Opening any wired view locks the game's input and closing any wired view unlocks
// it, while a game session exists; the collection toast (object "CollectToastMessage", or
// the view kept as collectToastMessage) never touches the lock.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "game/IGameScreens.h"
#include "ui/ViewController.h"

namespace tenfold {

class GameInput;
class IAppFlow;

class UIViewManager : public eng::Component, public IGameScreens {
public:
    static constexpr std::array<const char*, 10> VIEW_NAMES{
        "lobby",      "option",   "store",     "reward",  "collect",
        "gameContinue", "gameReward", "gamePause", "gameOver", "collectToastMessage"};
    static constexpr const char* TOAST_OBJECT_NAME = "CollectToastMessage";
    static constexpr const char* TOAST_VIEW_NAME = "collectToastMessage";
    static constexpr const char* GLOBAL_DIM_NAME = "GlobalDim";
    static constexpr float FADE_TWEEN_TIME = 0.3f;

    // The live manager, or null (no screen: headless sessions, tests).
    static UIViewManager* instance() { return instance_; }

    eng::Ref<ViewController> lobby, option, store, reward, collect, gameContinue, gameReward, gamePause,
        gameOver, collectToastMessage;

    // The full-screen image of the fade, above every view; hidden while no fade runs.
    eng::GameObject* globalDIM() const { return globalDIM_.get(); }

    // Fade to black over 0.3 s, run `onComplete` (may be empty) `time` seconds after the
    // start, then fade back over 0.3 s and hide the image.
    void Fade(float time, std::function<void()> onComplete) override;

    // Builds every view of the ViewRegistry below this manager and keeps each under its name.
    void BuildRegisteredViews();
    // Keeps `view` under `name` (a field name, or any other name) and wires it.
    void Register(const std::string& name, ViewController* view);
    // Wires every view below the manager that is not wired yet (inactive ones included) and
    // shows or hides each by its awakeShow. Runs by itself on the first frame.
    void CollectViews();

    // The view kept under `name`, or null.
    ViewController* Find(std::string_view name) const;
    template <typename T>
    T* Get(std::string_view name) const {
        return dynamic_cast<T*>(Find(name));
    }
    // Opens / closes the view of that name; false when there is none.
    bool Open(std::string_view name) override;
    bool Close(std::string_view name) override;
    bool IsOpen(std::string_view name) const override;

    // --- for the game session (IGameScreens) ---
    bool HasView(std::string_view name) const override { return Find(name) != nullptr; }
    IGameContinueView* ContinueView(std::string_view name) const override;
    IGameRewardView* RewardView(std::string_view name) const override;
    IGameOverView* GameOverView(std::string_view name) const override;
    // Names of the shown views in drawing order (the front-most last). A view kept under no
    // name is listed by its object's name.
    std::vector<std::string> OpenViews() const;

    // What the screens ask of the application, handed in by whoever builds the scene (the
    // application root's wiring) before the views are built; null without one (headless
    // sessions, tests of single screens).
    void SetAppFlow(IAppFlow* flow) { appFlow_ = flow; }
    IAppFlow* appFlow() const { return appFlow_; }
    // The application flow of the manager `from` lives under, else of the live manager; null
    // when neither has one.
    static IAppFlow* AppFlowOf(const eng::Component& from);
    // The live manager's application flow, or null (for work that outlives its screen).
    static IAppFlow* CurrentAppFlow() { return instance_ ? instance_->appFlow_ : nullptr; }

    // The input router of the current game session, or null when there is no game.
    static GameInput* CurrentGameInput();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Wired {
        eng::Ref<ViewController> view;
        std::string name;
        eng::SubscriptionId open = 0;
        eng::SubscriptionId close = 0;
        bool locks = false;
    };

    Wired* FindWired(const ViewController* view);
    const Wired* FindWired(const ViewController* view) const;
    void Wire(ViewController* view, const std::string& name);
    eng::Ref<ViewController>* Field(std::string_view name);
    void OnOpenView();
    void OnCloseView();
    void CreateGlobalDim();

    static UIViewManager* instance_;
    std::vector<Wired> wired_;
    eng::Ref<eng::GameObject> globalDIM_;
    IAppFlow* appFlow_ = nullptr;
};

}  // namespace tenfold
