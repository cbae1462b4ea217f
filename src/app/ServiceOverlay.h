// Full-screen screens of the outside services (the house ads, the leaderboard and the
// achievements), drawn over everything the game shows, in the look of the game's own
// full-screen views: a background that takes every touch (so nothing below reacts while it
// is up), the orange title band with the title and the round close button named
// "<name>.close" (the automation driver taps it by name), and, for lists, a scrolling list
// under the band.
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
    static constexpr float HEADER_HEIGHT = 300.f;
    static constexpr float LIST_PADDING = 40.f;

    // A new overlay named `name` with the string-table title `titleId` in its band, on the
    // full-screen picture `background`. `onClose` runs when the close button is clicked (the
    // caller destroys the overlay).
    static eng::GameObject* Create(eng::Engine& engine, const std::string& name, const std::string& titleId,
                                   const std::string& background, std::function<void()> onClose);
    // The scrolling list under the band, `contentHeight` canvas units tall; returns its
    // content, whose children are laid out from its centre (y up). Named "<name>.list".
    static eng::GameObject* AddList(eng::GameObject* overlay, float contentHeight);
    // A centred text line in design-canvas units (origin at the parent's centre, y up).
    static eng::UIText* AddText(eng::GameObject* overlay, const std::string& name, const std::string& text,
                                eng::Vec2 position, float fontSize, eng::Color color = eng::Color::White());
    // A plain coloured rectangle.
    static eng::GameObject* AddPanel(eng::GameObject* parent, const std::string& name, eng::Vec2 position,
                                     eng::Vec2 size, eng::Color color);
    // The close button of an overlay, or null.
    static eng::GameObject* CloseButton(eng::GameObject* overlay);
};

}  // namespace tenfold
