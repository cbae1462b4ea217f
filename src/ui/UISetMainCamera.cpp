/*
 * On Awake, looks up the object's canvas and, if there is one, the engine's camera.
 */
#include "ui/UISetMainCamera.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/UI.h"

namespace tenfold {

void UISetMainCamera::Awake() {
    canvas_ = gameObject()->GetComponent<eng::Canvas>();
    camera_ = canvas_ ? &engine().camera() : nullptr;
}

}  // namespace tenfold
