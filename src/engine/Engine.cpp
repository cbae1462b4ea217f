/*
 * Builds the engine's modules, drives them in a fixed order each frame and tracks which engine is
 * current. Step advances the clock first, so whatever runs during the frame sees the new time.
 * Each engine remembers the one that was current before it and restores that on destruction.
 */
#include "engine/Engine.h"

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Tween.h"
#include "engine/UISystem.h"

namespace eng {

namespace {
Engine* g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

Engine::Engine()
    : platform_(std::make_unique<Platform>()),
      prefs_(std::make_unique<MemoryPreferenceStore>()),
      scheduler_(std::make_unique<Scheduler>(*this)),
      tweens_(std::make_unique<TweenManager>(*this)),
      physics_(std::make_unique<Physics2D>(*this)),
      input_(std::make_unique<Input>(*this)),
      ui_(std::make_unique<UISystem>(*this)),
      camera_(std::make_unique<Camera>()),
      audio_(std::make_unique<Audio>(*this)),
      resources_(std::make_unique<Resources>(*this)),
      scene_(std::make_unique<Scene>(*this)),
      previous_(g_current) {
    // Set after the modules are built, so Current() called from their constructors still gives the
    // previous engine.
    g_current = this;
}

Engine::~Engine() {
    // Cleared explicitly while every module still exists, because components being torn down may
    // reach them through engine().
    scene_->Clear();
    scheduler_->CancelAll();
    if (g_current == this) g_current = previous_;
}

void Engine::SetPlatform(std::unique_ptr<Platform> platform) {
    // Null is ignored, keeping platform() valid to dereference. A replacement destroys the old
    // platform, so references to it must not be kept.
    if (platform) platform_ = std::move(platform);
}

void Engine::SetPreferenceStore(std::unique_ptr<PreferenceStore> store) {
    if (store) prefs_ = std::move(store);
}

void Engine::SetFocus(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    platform_->onFocusChanged.Raise(focused);
}

void Engine::Step(float dt) {
    // Unscaled time also counts background frames; deltaTime and frameCount then keep their last
    // values.
    time_.unscaledTime += dt;
    if (!focused_) return;  // in the background game time stands still

    time_.deltaTime = dt;
    time_.time += dt;
    ++time_.frameCount;

    input_->BeginFrame();
    ui_->ProcessPointer();
    ui_->focus().Process();
    scene_->RunStart();
    physics_->Step();
    scene_->RunUpdate();
    scheduler_->Update(dt);
    tweens_->Update(dt);
    audio_->Update(dt);
    scene_->RunLateUpdate();
    ui_->focus().LateUpdate();
    scheduler_->RunEndOfFrame();
    scene_->FlushDestroyed();
    input_->EndFrame();
}

void Engine::Advance(double seconds, float frame) {
    double left = seconds;
    // The small threshold absorbs float rounding: 0.04 s at 1/60 gives two full frames and one of
    // about 0.0067 s. `frame` must be positive, or the loop never ends.
    while (left > 1e-9) {
        const float dt = left < frame ? static_cast<float>(left) : frame;
        Step(dt);
        left -= dt;
    }
}

}  // namespace eng
