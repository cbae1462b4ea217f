// Hands the main camera to the canvas on the same object. Our canvases draw world-space
// content through the engine's one main camera; this keeps the link explicit for code that
// asks a canvas which camera it renders with.
#pragma once

#include "engine/Component.h"

namespace eng {
class Camera;
class Canvas;
}  // namespace eng

namespace tenfold {

class UISetMainCamera : public eng::Component {
public:
    // The camera given to the canvas; null while the object has no canvas.
    eng::Camera* worldCamera() const { return camera_; }
    eng::Canvas* canvas() const { return canvas_; }

protected:
    void Awake() override;

private:
    eng::Camera* camera_ = nullptr;
    eng::Canvas* canvas_ = nullptr;
};

}  // namespace tenfold
