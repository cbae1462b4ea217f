#include "app/MainScene.h"

#include "app/AppMain.h"
#include "app/AppServices.h"
#include "content/SoundManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "ui/UIViewManager.h"

namespace tenfold {

namespace {
constexpr const char* ROOT_OBJECT = "AppMain";
constexpr const char* SOUND_OBJECT = "SoundManager";
constexpr const char* CANVAS_OBJECT = "UICanvas";
}  // namespace

void BuildMainScene(eng::Scene& scene, AppServices services) {
    if (!AppMain::instance()) {
        scene.CreateObject(ROOT_OBJECT)->AddComponent<AppMain>(std::move(services));
    }
    if (!SoundManager::instance()) {
        scene.CreateObject(SOUND_OBJECT)->AddComponent<SoundManager>();
    }
    eng::GameObject* canvasObject = scene.CreateObject(CANVAS_OBJECT);
    eng::RequireRectTransform(*canvasObject);
    canvasObject->AddComponent<eng::Canvas>();
    auto* views = canvasObject->AddComponent<UIViewManager>();
    views->BuildRegisteredViews();
}

void BuildMainScene(eng::Scene& scene) { BuildMainScene(scene, AppServices{}); }

UIViewManager* LoadMainScene(eng::Engine& engine) {
    engine.scene().SetBuilder([](eng::Scene& scene) { BuildMainScene(scene); });
    engine.scene().LoadSceneNow();
    return UIViewManager::instance();
}

}  // namespace tenfold
