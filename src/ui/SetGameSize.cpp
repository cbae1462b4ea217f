/*
 * Sets the main camera's half-height from the screen's pixel size when the component starts.
 */
#include "ui/SetGameSize.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Engine.h"

namespace tenfold {

float SetGameSize::OrthographicSizeFor(int width, int height) {
    if (width <= 0 || height <= 0) return MIN_ORTHOGRAPHIC_SIZE;
    const double h = static_cast<double>(height);
    const double w = static_cast<double>(width);
    // 1080 x 1920 gives about 3.75 and is raised to 4.95; 1080 x 2640 gives about 5.16 and is
    // kept.
    const double size = (h / (w / 19.0)) / 9.0;
    return static_cast<float>(std::max(static_cast<double>(MIN_ORTHOGRAPHIC_SIZE), size));
}

void SetGameSize::Apply() {
    eng::Camera& camera = engine().camera();
    camera.SetOrthographicSize(OrthographicSizeFor(camera.pixelWidth(), camera.pixelHeight()));
}

void SetGameSize::Start() { Apply(); }

}  // namespace tenfold
