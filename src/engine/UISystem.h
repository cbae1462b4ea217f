// UI pointer routing (clicks, drags on UI elements, touch blocking): placeholder of the
// module interface the engine drives each frame, right after input.
#pragma once
namespace eng {
class Engine;
class UISystem {
public:
    explicit UISystem(Engine& engine) : engine_(engine) {}
    void ProcessPointer() {}
private:
    [[maybe_unused]] Engine& engine_;
};
}  // namespace eng
