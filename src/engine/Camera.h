// The main orthographic camera: placeholder.
#pragma once
namespace eng {
class Camera {};
}  // namespace eng
