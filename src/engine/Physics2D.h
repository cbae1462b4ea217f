// 2D trigger areas and queries: placeholder of the module interface the engine drives.
#pragma once
namespace eng {
class Engine;
class Physics2D {
public:
    explicit Physics2D(Engine& engine) : engine_(engine) {}
    void Step() {}
private:
    [[maybe_unused]] Engine& engine_;
};
}  // namespace eng
