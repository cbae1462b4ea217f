// Platform services: placeholder.
#pragma once
namespace eng {
class Platform {
public:
    virtual ~Platform() = default;
};
}  // namespace eng
