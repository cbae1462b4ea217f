// The controls card: what the keys and a gamepad do, as one table the options show on a card
// of their own and `tenfold --help` prints. Key caps are written as on the keys ("Tab", "R");
// everything else comes from the string table, so the card reads in the player's language.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace eng {
class GameObject;
class UIText;
}

namespace tenfold {

class UIControlsCard : public eng::Component {
public:
    static constexpr const char* OBJECT_NAME = "Controls";
    static constexpr const char* OPEN_BUTTON = "option.controls";
    static constexpr const char* CLOSE_BUTTON = "controls.close";

    struct Row {
        const char* actionId;  // what it does
        const char* keys;      // key caps, or null: keysId from the table
        const char* keysId;
        const char* pad;       // gamepad buttons, or null: padId from the table
        const char* padId;
    };
    static constexpr std::array<Row, 8> ROWS{{
        {"controls_choose", "1 2 3, Tab", nullptr, "LB RB", nullptr},
        {"controls_move", "\u2190 \u2191 \u2193 \u2192", nullptr, nullptr, "controls_pad_move"},
        {"controls_put", "Enter, Space", nullptr, "A", nullptr},
        {"controls_turn", "R", nullptr, "X", nullptr},
        {"controls_items", "Q W E", nullptr, "Y, Back, RT", nullptr},
        {"controls_cancel", "Esc", nullptr, "B, Start", nullptr},
        {"controls_menus", "Tab \u2190\u2191\u2193\u2192, Enter, Esc", nullptr, "A, B", nullptr},
        {"controls_scroll", nullptr, "controls_keys_scroll", "\u2014", nullptr},
    }};

    // Texts by string id: the game's table, or another (the command line reads the file).
    using Lookup = std::function<std::string(const std::string& id)>;
    static std::string KeysText(const Row& row, const Lookup& text);
    static std::string PadText(const Row& row, const Lookup& text);
    // The card as plain text (title, column heads, one line per row), for a terminal.
    static std::string PlainText(const Lookup& text);

    // Builds the card (hidden) over the options panel, in the panel's size.
    static UIControlsCard* Build(eng::GameObject* parent, float width, float height, const char* panelArt);

    // `text` as it is when it fits `width` on one line at `fontSize`, else broken onto
    // two lines as even as the words allow (a long cell shrinks far less that way): at spaces,
    // or between CJK characters; as it is when it has nowhere to break.
    static std::string InTwoLines(const std::string& text, float fontSize, float width);

    // Shows the card, its cells in the language of the moment, long ones on two lines.
    void Show();
    void Hide();
    bool IsShown() const;

private:
    struct Cell {
        eng::Ref<eng::UIText> label;
        std::string id;    // its string id, or empty:
        std::string text;  // written as it stands
        float width = 0.f;
    };
    std::vector<Cell> cells_;
};

}  // namespace tenfold
