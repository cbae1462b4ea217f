/*
 * Builds the first scene's objects and can install that build as the scene's builder. The root and
 * the sound manager are created only when no instance exists, while the screen and canvas objects
 * are made on every build. The root comes first because the view manager is given its instance.
 */
#include "app/MainScene.h"

#include "app/AppMain.h"
#include "app/AppServices.h"
#include "content/SoundManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "core/ScreenUtil.h"
#include "ui/SetGameSize.h"
#include "ui/UIViewManager.h"

namespace tenfold {

namespace {
constexpr const char* ROOT_OBJECT = "AppMain";
constexpr const char* SOUND_OBJECT = "SoundManager";
constexpr const char* SCREEN_OBJECT = "Screen";
constexpr const char* CANVAS_OBJECT = "UICanvas";
// The screens are laid out for a tall phone in portrait and scale with the screen's width.
constexpr eng::Vec2 CANVAS_REFERENCE{1080.f, 2340.f};
}  // namespace

void BuildMainScene(eng::Scene& scene, AppServices services) {
    // When a root already exists, the passed services are not used.
    if (!AppMain::instance()) {
        scene.CreateObject(ROOT_OBJECT)->AddComponent<AppMain>(std::move(services));
    }
    if (!SoundManager::instance()) {
        scene.CreateObject(SOUND_OBJECT)->AddComponent<SoundManager>();
    }
    // The playing area's design size and the camera fitted to the screen.
    eng::GameObject* screen = scene.CreateObject(SCREEN_OBJECT);
    screen->AddComponent<ScreenUtil>();
    screen->AddComponent<SetGameSize>();

    eng::GameObject* canvasObject = scene.CreateObject(CANVAS_OBJECT);
    eng::RequireRectTransform(*canvasObject);
    auto* canvas = canvasObject->AddComponent<eng::Canvas>();
    canvas->referenceResolution = CANVAS_REFERENCE;
    canvas->matchWidthOrHeight = 0.f;
    auto* views = canvasObject->AddComponent<UIViewManager>();
    // The flow is set before the views are built, so it is already in place when they are created.
    views->SetAppFlow(AppMain::instance());
    views->BuildRegisteredViews();
}

void BuildMainScene(eng::Scene& scene) { BuildMainScene(scene, AppServices{}); }

UIViewManager* LoadMainScene(eng::Engine& engine) {
    // This builder passes empty services, which matter only if the build has to create the root.
    engine.scene().SetBuilder([](eng::Scene& scene) { BuildMainScene(scene); });
    engine.scene().LoadSceneNow();
    return UIViewManager::instance();
}

}  // namespace tenfold
