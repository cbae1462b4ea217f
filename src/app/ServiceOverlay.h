// Full-screen screens of the outside services (the house ads, the leaderboard and the
// achievements), drawn over everything the game shows. Each is one root object with its own
// overlay canvas: a backdrop that takes every touch, so nothing below reacts while it is up,
// and a close button named "<name>.close" (the automation driver taps it by name).
#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"

namespace eng {
class Engine;
class GameObject;
class UIText;
}  // namespace eng

namespace tenfold {

class ServiceOverlay {
public:
    static constexpr int SORTING_ORDER = 32000;  // above every view of the game
    static constexpr const char* FONT = "Font/Default";
    static constexpr eng::Vec2 CANVAS_SIZE{1080.f, 1920.f};
    static constexpr float CLOSE_SIZE = 140.f;

    // A new overlay named `name` with `title` at the top, on a backdrop of `backdrop`.
    // `onClose` runs when the close button is clicked (the caller destroys the overlay).
    static eng::GameObject* Create(eng::Engine& engine, const std::string& name, const std::string& title,
                                   eng::Color backdrop, std::function<void()> onClose);
    // A centred text line in design-canvas units (origin at the centre, y up).
    static eng::UIText* AddText(eng::GameObject* overlay, const std::string& name, const std::string& text,
                                eng::Vec2 position, float fontSize, eng::Color color = eng::Color::White());
    // A plain coloured rectangle.
    static eng::GameObject* AddPanel(eng::GameObject* parent, const std::string& name, eng::Vec2 position,
                                     eng::Vec2 size, eng::Color color);
    // The close button of an overlay, or null.
    static eng::GameObject* CloseButton(eng::GameObject* overlay);
};

}  // namespace tenfold
