// Resources by path from assets/: placeholder.
#pragma once
namespace eng {
class Engine;
class Resources {
public:
    explicit Resources(Engine& engine) : engine_(engine) {}
private:
    [[maybe_unused]] Engine& engine_;
};
}  // namespace eng
