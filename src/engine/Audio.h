// Music source and one-shot clips: placeholder of the module interface the engine drives.
#pragma once
namespace eng {
class Engine;
class Audio {
public:
    explicit Audio(Engine& engine) : engine_(engine) {}
    void Update(float /*dt*/) {}
private:
    [[maybe_unused]] Engine& engine_;
};
}  // namespace eng
