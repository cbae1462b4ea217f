// The engine: one scene, game time, timers, tweens, 2D physics queries, input, camera,
// audio, resources, the preference store and the platform services. A backend (headless or
// SDL) owns an Engine, feeds it input and focus, calls Step once per frame and draws the scene.
#pragma once

#include <memory>

#include "engine/Time.h"

namespace eng {

class Scene;
class Scheduler;
class TweenManager;
class Physics2D;
class Input;
class UISystem;
class Camera;
class Audio;
class Resources;
class Platform;
class PreferenceStore;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine most recently created and still alive (the game's single services reach
    // their engine through it). Null when there is none.
    static Engine* Current();

    // Advances the game by one frame of `dt` seconds. While the app is in the background
    // (focus lost) game time stands still and nothing runs.
    void Step(float dt);
    // Steps `seconds` of game time in frames of `frame` seconds (the last one shorter).
    void Advance(double seconds, float frame = 1.f / 60.f);

    // Focus: false when the app goes to the background. Listeners are told through Platform.
    void SetFocus(bool focused);
    bool hasFocus() const { return focused_; }

    const Time& time() const { return time_; }
    Scene& scene() { return *scene_; }
    Scheduler& scheduler() { return *scheduler_; }
    TweenManager& tweens() { return *tweens_; }
    Physics2D& physics() { return *physics_; }
    Input& input() { return *input_; }
    UISystem& ui() { return *ui_; }
    Camera& camera() { return *camera_; }
    Audio& audio() { return *audio_; }
    Resources& resources() { return *resources_; }
    Platform& platform() { return *platform_; }
    PreferenceStore& prefs() { return *prefs_; }

    // Backends and start-up replace the defaults (in-memory store, basic platform).
    void SetPlatform(std::unique_ptr<Platform> platform);
    void SetPreferenceStore(std::unique_ptr<PreferenceStore> store);

private:
    Time time_;
    bool focused_ = true;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<UISystem> ui_;
    std::unique_ptr<Camera> camera_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Scene> scene_;  // last: destroyed first, while the modules still exist
    Engine* previous_ = nullptr;
};

}  // namespace eng
