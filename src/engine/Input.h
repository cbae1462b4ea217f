// Touch, mouse and UI pointer input: placeholder of the module interface the engine drives.
#pragma once
namespace eng {
class Engine;
class Input {
public:
    explicit Input(Engine& engine) : engine_(engine) {}
    void BeginFrame() {}
    void EndFrame() {}
private:
    [[maybe_unused]] Engine& engine_;
};
}  // namespace eng
