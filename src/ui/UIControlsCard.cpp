/*
 * Lays out one table of controls in two ways: as a card of labels and as padded plain text for a
 * terminal. Both read ROWS, so a control added there appears in each. Build creates the card
 * hidden and records its row cells without resolving their string ids; Show looks the ids up,
 * breaks long texts and only then makes the card visible. The plain text path needs no scene, only
 * a lookup function, and measures its columns by display width instead of bytes.
 */
#include "ui/UIControlsCard.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "engine/GameObject.h"
#include "engine/UI.h"
#include "engine/UIFocus.h"
#include "engine/UIWidgets.h"
#include "content/StringTable.h"
#include "ui/UIKit.h"

namespace tenfold {

namespace {

constexpr float ROW_HEIGHT = 124.f;
constexpr float SIDE_MARGIN = 54.f;
constexpr float HEAD_HEIGHT = 70.f;
// Column widths as shares of the well: what it does, the keys, the gamepad.
constexpr float ACTION_SHARE = 0.39f;
// The gamepad column gets what is left, 1 - 0.39 - 0.35 = 0.26 of the well.
constexpr float KEYS_SHARE = 0.35f;

// Display width of UTF-8 text in terminal columns: wide for CJK and Hangul, none for the
// combining marks of Thai and Vietnamese.
size_t Columns(const std::string& text) {
    size_t columns = 0;
    for (size_t i = 0; i < text.size();) {
        // The lead byte gives the sequence length and the top bits of the code point. A byte below
        // 0xC0, a stray continuation byte included, counts as a character of its own.
        const auto c = static_cast<unsigned char>(text[i]);
        uint32_t cp = c;
        size_t len = 1;
        if (c >= 0xF0) { cp = c & 0x07u; len = 4; }
        else if (c >= 0xE0) { cp = c & 0x0Fu; len = 3; }
        else if (c >= 0xC0) { cp = c & 0x1Fu; len = 2; }
        // Each further byte adds six bits: EA B0 80 gives A, then 2B0, then AC00, a Hangul
        // syllable two columns wide. The size check stops a sequence cut off at the end of the
        // text from reading past it.
        for (size_t k = 1; k < len && i + k < text.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        i += len;
        const bool combining = (cp >= 0x0300 && cp <= 0x036F) || cp == 0x0E31 || (cp >= 0x0E34 && cp <= 0x0E3A) ||
                               (cp >= 0x0E47 && cp <= 0x0E4E);
        const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                          (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                          (cp >= 0xFF00 && cp <= 0xFF60);
        columns += combining ? 0 : (wide ? 2 : 1);
    }
    return columns;
}

// Pads by columns, as a byte count would misalign anything beyond ASCII: three Hangul syllables
// take 6 columns, so a width of 10 adds 4 spaces. Text already too wide gets none, which also
// keeps the unsigned subtraction from wrapping.
std::string Pad(const std::string& text, size_t width) {
    const size_t used = Columns(text);
    return text + std::string(width > used ? width - used : 0, ' ');
}

}  // namespace

// A row must have either keys or keysId, since a null id cannot be turned into a string. PadText
// needs the same of pad and padId.
std::string UIControlsCard::KeysText(const Row& row, const Lookup& text) { return row.keys ? row.keys : text(row.keysId); }

std::string UIControlsCard::PadText(const Row& row, const Lookup& text) { return row.pad ? row.pad : text(row.padId); }

std::string UIControlsCard::PlainText(const Lookup& text) {
    std::vector<std::array<std::string, 3>> lines;
    lines.push_back({"", text("controls_keyboard"), text("controls_gamepad")});
    for (const Row& row : ROWS) lines.push_back({text(row.actionId), KeysText(row, text), PadText(row, text)});
    // Only the first two columns are measured; nothing follows the third, so it is not padded. The
    // heads are among the lines and can set a width too.
    std::array<size_t, 2> width{};
    for (const auto& line : lines) {
        width[0] = std::max(width[0], Columns(line[0]));
        width[1] = std::max(width[1], Columns(line[1]));
    }
    std::ostringstream out;
    out << text("controls_title") << ":\n";
    for (const auto& line : lines) {
        out << "  " << Pad(line[0], width[0] + 3) << Pad(line[1], width[1] + 3) << line[2] << "\n";
    }
    return out.str();
}

UIControlsCard* UIControlsCard::Build(eng::GameObject* parent, float width, float height, const char* panelArt) {
    const eng::Vec2 size{width, height};
    eng::GameObject* root = UIKit::StretchNode(parent, OBJECT_NAME);
    auto* card = root->AddComponent<UIControlsCard>();
    // A veil over the options below keeps their buttons from the pointer and the focus.
    auto* veil = root->AddComponent<eng::UIImage>();
    veil->color = eng::Color{0.f, 0.f, 0.f, 0.35f};
    eng::GameObject* panel = UIKit::PopupPanel(root, "Panel", panelArt, {}, size);
    UIKit::Title(panel, "controls_title", {0.f, UIKit::PanelTitleY(size)});
    eng::Button* close = UIKit::CloseButton(panel, CLOSE_BUTTON, [card] {
        UIKit::Click();
        card->Hide();
    });
    auto* scope = root->AddComponent<eng::FocusScope>();
    // Names the close button as the scope's cancel target, so cancelling has the same button to
    // act on as a tap.
    scope->cancelButton = close->gameObject();

    eng::GameObject* head = nullptr;  // the column heads' row
    const float inner = width - 2.f * SIDE_MARGIN;
    const float left = -inner * 0.5f;
    // For a width of 1000, inner is 892 and the columns are about 348, 312 and 232 wide, starting
    // at x = -446. The middle column's centre is then -446 + 348 + 156 = 58.
    const float columns[3] = {inner * ACTION_SHARE, inner * KEYS_SHARE, inner * (1.f - ACTION_SHARE - KEYS_SHARE)};
    // A text from the table (`id`), or written as it stands. The rows' cells are filled in
    // when the card is shown (see Show); the column heads are plain labels.
    const auto cell = [&](eng::GameObject* row, const std::string& name, const char* id, const char* text, int column,
                          eng::Color color) {
        float x = left;
        for (int c = 0; c < column; ++c) x += columns[c];
        const eng::Vec2 at{x + columns[column] * 0.5f, 0.f};
        const eng::Vec2 box{columns[column] - 12.f, ROW_HEIGHT - 8.f};
        eng::UIText* label = nullptr;
        // The lambda captures head by reference, so it sees the node assigned further down. The
        // heads must be made after that assignment, or they would be taken for row cells.
        if (row == head) {
            label = UIKit::Label(row, name, id, at, box, UIKit::SMALL_SIZE, color);
        } else {
            label = UIKit::Text(row, name, text ? text : "", at, box, UIKit::SMALL_SIZE, color);
            // Keeps the id, the literal text and the box width, so that Show can fill the cell
            // again each time. When an id is present it takes precedence over the text.
            card->cells_.push_back({eng::Ref<eng::UIText>(label), id ? id : "", text ? text : "", box.x});
        }
        label->alignment = column == 0 ? eng::TextAlignment::MiddleLeft : eng::TextAlignment::MiddleCenter;
        return label;
    };

    float y = UIKit::PanelWellTop(size) - 30.f - HEAD_HEIGHT * 0.5f;
    head = UIKit::Node(panel, "Head", {0.f, y}, {inner, HEAD_HEIGHT});
    cell(head, "Keyboard", "controls_keyboard", nullptr, 1, UIKit::TEXT_MUTED)->bold = true;
    cell(head, "Gamepad", "controls_gamepad", nullptr, 2, UIKit::TEXT_MUTED)->bold = true;
    // Moves from the centre of the head row to the centre of the first row: 35 + 62 = 97 units.
    y -= HEAD_HEIGHT * 0.5f + ROW_HEIGHT * 0.5f;
    int index = 0;
    for (const Row& r : ROWS) {
        eng::GameObject* row = UIKit::Row(panel, "Row" + std::to_string(index++), {0.f, y}, {inner + 20.f, ROW_HEIGHT - 10.f});
        cell(row, "Action", r.actionId, nullptr, 0, UIKit::TEXT_DARK);
        cell(row, "Keys", r.keysId, r.keys, 1, UIKit::TEXT_DARK)->bold = true;
        cell(row, "Pad", r.padId, r.pad, 2, UIKit::TEXT_DARK)->bold = true;
        y -= ROW_HEIGHT;
    }
    root->SetActive(false);
    return card;
}

std::string UIControlsCard::InTwoLines(const std::string& text, float fontSize, float width) {
    const auto lines = [](const std::string& t) { return 1 + std::count(t.begin(), t.end(), '\n'); };
    if (lines(UIKit::Wrap(text, fontSize, width)) == 1) return text;
    // The narrowest measure that takes no more than two lines gives the most even break.
    for (float w = width * 0.3f; w < width * 8.f; w *= 1.04f) {
        std::string broken = UIKit::Wrap(text, fontSize, w);
        if (lines(broken) <= 2) return broken;
    }
    return text;
}

void UIControlsCard::Show() {
    for (const Cell& cell : cells_) {
        eng::UIText* label = cell.label.get();
        if (!label) continue;
        // Looked up at each showing, so a change of language takes effect the next time the card
        // opens. While the string table is not loaded, a cell with an id keeps the text its label
        // already has.
        const std::string text = cell.id.empty() ? cell.text
                                 : StringTable::IsLoaded() ? StringTable::Get(cell.id)
                                                           : label->text;
        label->text = InTwoLines(text, label->fontSize, cell.width);
    }
    gameObject()->SetActive(true);
}
void UIControlsCard::Hide() { gameObject()->SetActive(false); }
bool UIControlsCard::IsShown() const { return gameObject()->activeSelf(); }

}  // namespace tenfold
