// Tweening: placeholder of the module interface the engine drives each frame.
#pragma once
namespace eng {
class Engine;
class TweenManager {
public:
    explicit TweenManager(Engine& engine) : engine_(engine) {}
    void Update(float /*dt*/) {}
private:
    [[maybe_unused]] Engine& engine_;
};
}  // namespace eng
