/*
 * Creates the objects and components that screens are assembled from, plus the text helpers they
 * share. Nearly every piece starts from Node, which makes a child with a rect, and then adds an
 * image, a text or a button. Larger pieces are made of smaller ones: PopupFrame puts a title and a
 * close button on a panel, and OfferChoices stacks two text buttons. Later lookups such as Caption
 * and SetBadge find children by fixed names, so builders and lookups must agree on them. Wrap and
 * Format work on plain strings and touch no objects.
 */
#include "ui/UIKit.h"

#include <utility>

#include "content/SoundManager.h"
#include "content/UILocalize.h"
#include "content/UILocalizeFont.h"
#include "content/StringTable.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"

namespace tenfold {

namespace {

constexpr const char* CAPTION_NAME = "Caption";
// Badge and ItemIcon create a child under this name, and SetBadge finds it again by it.
// UIHudItemInfo looks for the same name with its own literal, so a change here must be made there
// too.
constexpr const char* COUNT_NAME = "Count";
constexpr const char* SWITCH_ON = "Img/UI/Switch_On";
constexpr const char* SWITCH_OFF = "Img/UI/Switch_Off";

// Every kit text goes through here. Raycasts are off so that a caption lying on a button does not
// take the tap meant for the button.
eng::UIText* MakeText(eng::GameObject* object, const std::string& text, float fontSize, eng::Color color) {
    auto* label = object->AddComponent<eng::UIText>(text);
    label->font = UIKit::FONT;
    label->fontSize = fontSize;
    label->color = color;
    label->raycastTarget = false;
    object->AddComponent<UILocalizeFont>();
    return label;
}

// Fills a localised text at once when the table is loaded (a view may be read before its
// first frame), and keeps the UILocalize so the text follows a table loaded later.
void Localise(eng::GameObject* object, eng::UIText* label, const std::string& stringId) {
    // Without an id no UILocalize is added, so nothing from the string table replaces a text the
    // view writes itself.
    if (stringId.empty()) return;
    object->AddComponent<UILocalize>(stringId);
    if (StringTable::IsLoaded()) label->text = StringTable::Get(stringId);
}

}  // namespace

const char* UIKit::ButtonSprite(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::Primary: return "Img/UI/Button_Green";
        case ButtonKind::Secondary: return "Img/UI/Button_Blue";
        case ButtonKind::Accent: return "Img/UI/Button_Orange";
        case ButtonKind::Disabled: return "Img/UI/Button_Grey";
    }
    // Reached only by a value outside the enumerators, since the switch returns for each named
    // kind.
    return "Img/UI/Button_Grey";
}

const char* UIKit::ItemSprite(ItemType type) {
    switch (type) {
        case ItemType::Rotate: return "Img/Item/Item_Rotate";
        case ItemType::Regen: return "Img/Item/Item_Regen";
        case ItemType::Spare: return "Img/Item/Item_Spare";
    }
    return "Img/Item/Item_Rotate";
}

// Regen is keyed as "store_block_change", so an id cannot be derived from the name of its type.
const char* UIKit::ItemNameId(ItemType type) {
    switch (type) {
        case ItemType::Rotate: return "store_block_rotate";
        case ItemType::Regen: return "store_block_change";
        case ItemType::Spare: return "store_block_spare";
    }
    return "store_block_rotate";
}

// Any type other than Rotate and Regen takes the spare name. The item's name is read from the
// string table during this call, so the text does not follow a table loaded later.
AdPlacement UIKit::ItemAd(ItemType type, int count) {
    static constexpr const char* NAMES[] = {"item_rotate", "item_regen", "item_spare"};
    const int index = type == ItemType::Rotate ? 0 : (type == ItemType::Regen ? 1 : 2);
    return {NAMES[index], ItemSprite(type), Format("{0} x {1}", {StringTable::Get(ItemNameId(type)), std::to_string(count)})};
}

// The new object is created in the parent's scene, so `parent` must not be null.
eng::GameObject* UIKit::Node(eng::GameObject* parent, const std::string& name, eng::Vec2 position,
                             eng::Vec2 size) {
    eng::GameObject* object = parent->scene().CreateObject(name, parent);
    auto& rect = eng::RequireRectTransform(*object);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

eng::GameObject* UIKit::StretchNode(eng::GameObject* parent, const std::string& name) {
    eng::GameObject* object = parent->scene().CreateObject(name, parent);
    eng::RequireRectTransform(*object).StretchToParent();
    return object;
}

eng::GameObject* UIKit::ViewRoot(eng::Scene& scene, eng::GameObject* parent, const std::string& name) {
    eng::GameObject* object = scene.CreateObject(name, parent);
    eng::RequireRectTransform(*object).StretchToParent();
    object->AddComponent<eng::CanvasGroup>();
    // Switched off here, before PopupView adds its view component, so a view is added to an object
    // that is already inactive.
    object->SetActive(false);
    return object;
}

eng::UIImage* UIKit::Background(eng::GameObject* parent) {
    eng::GameObject* object = StretchNode(parent, "Background");
    auto* image = object->AddComponent<eng::UIImage>(BACKGROUND);
    image->raycastTarget = true;  // the game behind a full-screen view cannot be touched
    return image;
}

eng::GameObject* UIKit::Panel(eng::GameObject* parent, const std::string& name, eng::Vec2 position, eng::Vec2 size) {
    eng::GameObject* object = Node(parent, name, position, size);
    object->AddComponent<eng::UIImage>(POPUP_PANEL);
    return object;
}

eng::GameObject* UIKit::PopupPanel(eng::GameObject* parent, const std::string& name, const std::string& sprite,
                                   eng::Vec2 position, eng::Vec2 size) {
    eng::GameObject* object = Node(parent, name, position, size);
    object->AddComponent<eng::UIImage>(sprite);
    return object;
}

// No sprite is given, only the ROW_BACK tint. Raycasts are off so the strip does not catch touches
// meant for what lies behind it.
eng::GameObject* UIKit::Row(eng::GameObject* parent, const std::string& name, eng::Vec2 position, eng::Vec2 size) {
    eng::GameObject* object = Node(parent, name, position, size);
    auto* image = object->AddComponent<eng::UIImage>();
    image->color = ROW_BACK;
    image->raycastTarget = false;
    return object;
}

// Decoration only: it takes no touches, which is why AdIconCaption and SwitchRow can lay images
// over a button without blocking it.
eng::UIImage* UIKit::Image(eng::GameObject* parent, const std::string& name, const std::string& sprite,
                           eng::Vec2 position, eng::Vec2 size) {
    eng::GameObject* object = Node(parent, name, position, size);
    auto* image = object->AddComponent<eng::UIImage>(sprite);
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

// The box is 860 × 130 whatever the parent's size; PopupFrame narrows it when a title has to stay
// in its band. An empty id leaves the text blank for the view to fill.
eng::UIText* UIKit::Title(eng::GameObject* parent, const std::string& stringId, eng::Vec2 position) {
    eng::GameObject* object = Node(parent, "Title", position, {860.f, 130.f});
    eng::UIText* label = MakeText(object, "", TITLE_SIZE, TEXT_TITLE);
    label->bold = true;
    label->outline = true;
    label->outlineColor = OUTLINE;
    label->outlineWidth = 5.f;
    Localise(object, label, stringId);
    return label;
}

eng::UIText* UIKit::Label(eng::GameObject* parent, const std::string& name, const std::string& stringId,
                          eng::Vec2 position, eng::Vec2 size, float fontSize, eng::Color color) {
    eng::GameObject* object = Node(parent, name, position, size);
    eng::UIText* label = MakeText(object, "", fontSize, color);
    Localise(object, label, stringId);
    return label;
}

eng::UIText* UIKit::Text(eng::GameObject* parent, const std::string& name, const std::string& text,
                         eng::Vec2 position, eng::Vec2 size, float fontSize, eng::Color color) {
    eng::GameObject* object = Node(parent, name, position, size);
    return MakeText(object, text, fontSize, color);
}

eng::Button* UIKit::TextButton(eng::GameObject* parent, const std::string& name, ButtonKind kind,
                               const std::string& stringId, eng::Vec2 position, std::function<void()> onClick,
                               eng::Vec2 size) {
    eng::GameObject* object = Node(parent, name, position, size);
    object->AddComponent<eng::UIImage>(ButtonSprite(kind));
    auto* button = object->AddComponent<eng::Button>();
    // An empty std::function throws when called, so it is not subscribed; the button then simply
    // has no handler from here.
    if (onClick) button->onClick.Subscribe(std::move(onClick));
    if (!stringId.empty()) {
        // Buttons at least as high as BUTTON_SIZE get the full 56; a SMALL_BUTTON_SIZE one, 110
        // high, gets 110 × 0.4 = 44.
        const float fontSize = size.y >= BUTTON_SIZE.y ? BUTTON_TEXT_SIZE : size.y * 0.4f;
        // The caption keeps 20 units free on either side and sits 4% of the height above the
        // centre, which is 6.4 units on a button 160 high.
        eng::UIText* caption = Label(object, CAPTION_NAME, stringId, {0.f, size.y * 0.04f},
                                     {size.x - 40.f, size.y * 0.8f}, fontSize, TEXT_LIGHT);
        caption->bold = true;
        caption->outline = true;
        caption->outlineColor = OUTLINE.WithAlpha(0.6f);
    }
    return button;
}

eng::Button* UIKit::PrimaryButton(eng::GameObject* parent, const std::string& name, const std::string& stringId,
                                  eng::Vec2 position, std::function<void()> onClick, eng::Vec2 size) {
    return TextButton(parent, name, ButtonKind::Primary, stringId, position, std::move(onClick), size);
}

eng::Button* UIKit::SecondaryButton(eng::GameObject* parent, const std::string& name, const std::string& stringId,
                                    eng::Vec2 position, std::function<void()> onClick, eng::Vec2 size) {
    return TextButton(parent, name, ButtonKind::Secondary, stringId, position, std::move(onClick), size);
}

eng::Button* UIKit::IconButton(eng::GameObject* parent, const std::string& name, const std::string& sprite,
                               eng::Vec2 position, std::function<void()> onClick, eng::Vec2 size) {
    eng::GameObject* object = Node(parent, name, position, size);
    auto* image = object->AddComponent<eng::UIImage>(sprite);
    image->preserveAspect = true;
    auto* button = object->AddComponent<eng::Button>();
    if (onClick) button->onClick.Subscribe(std::move(onClick));
    return button;
}

// Reads the size from sizeDelta, so it suits buttons made by Node, whose rect holds their real
// size. Call it once, after the caption exists: each call adds another mark, and a button without
// a caption gets the mark alone.
void UIKit::AdIconCaption(eng::Button* button) {
    if (!button) return;
    eng::GameObject* object = button->gameObject();
    const eng::Vec2 size = object->GetComponent<eng::RectTransform>()->sizeDelta;
    // For the 600 × 170 button of OfferChoices the mark is 115.6 wide with its centre at x = -215.
    // The caption then runs from -149.2 to 249, so it is 398.2 wide and centred at 49.9.
    const float mark = size.y * 0.68f;
    const float markX = -size.x * 0.5f + size.y * 0.5f;
    Image(object, "AdIcon", "Img/UI/Btn_Ad", {markX, size.y * 0.04f}, {mark, mark});
    if (eng::UIText* caption = Caption(object)) {
        const float left = markX + mark * 0.5f + 8.f;
        const float right = size.x * 0.5f - size.y * 0.3f;
        auto* rect = caption->gameObject()->GetComponent<eng::RectTransform>();
        rect->anchoredPosition.x = (left + right) * 0.5f;
        rect->sizeDelta.x = right - left;
    }
}

eng::Button* UIKit::CloseButton(eng::GameObject* parent, const std::string& name, std::function<void()> onClick) {
    eng::Button* button = IconButton(parent, name, CLOSE, {}, std::move(onClick), {CLOSE_SIZE, CLOSE_SIZE});
    auto* rect = button->gameObject()->GetComponent<eng::RectTransform>();
    // The anchors move to the parent's top-right corner first, because the offset below is
    // measured from them: 120 × 0.35 = 42 units left and down. The empty position passed to
    // IconButton is only a placeholder.
    rect->SetAnchors({1.f, 1.f}, {1.f, 1.f});
    rect->anchoredPosition = {-CLOSE_SIZE * 0.35f, -CLOSE_SIZE * 0.35f};
    return button;
}

// Works on the ViewController base so that the PopupView template stays thin; PopupView puts the
// concrete view type back into the result.
UIKit::Popup<ViewController> UIKit::PopupFrame(ViewController& view, const PopupSpec& spec) {
    eng::GameObject* panel = PopupPanel(view.gameObject(), "Panel", spec.panelSprite, spec.panelPosition,
                                        spec.panelSize);
    // On a panel 1116 high the title's centre is at 558 - 85 = 473.
    eng::UIText* title = Title(panel, spec.titleId, {0.f, PanelTitleY(spec.panelSize)});
    if (spec.titleInBand) {
        // Leaves 60 units free at each side of the panel: 780 wide on a 900-wide panel, instead of
        // the fixed 860.
        title->gameObject()->GetComponent<eng::RectTransform>()->sizeDelta = {spec.panelSize.x - 120.f, 120.f};
    }
    if (!spec.closeButton.empty()) {
        ViewController* owner = &view;
        eng::Button* close = CloseButton(panel, spec.closeButton, [owner] {
            // Checked before the sound, so a press that is refused stays silent. The check runs at
            // each press, so a view may change its answer while it is open.
            if (owner->preventClose()) return;
            Click();
            owner->Close();
        });
        // Makes the close button the cancel button of the view's focus scope. A popup without a
        // close button leaves the scope's cancel button as it was.
        view.focusScope().cancelButton = close->gameObject();
    }
    return {&view, panel, title};
}

// Both knob images come back as they were created, so the view must switch one of them off. The
// text is a child named "Label" and not a button caption, so Caption returns null for a switch
// row; use the returned label instead.
UIKit::Switch UIKit::SwitchRow(eng::GameObject* parent, const std::string& name, const std::string& stringId, float y,
                               const SwitchStyle& style, std::function<void()> onClick) {
    eng::Button* button =
        TextButton(parent, name, ButtonKind::Secondary, "", {0.f, y}, std::move(onClick), style.rowSize);
    eng::GameObject* row = button->gameObject();
    eng::UIText* label = Label(row, "Label", stringId, {style.labelX, 4.f}, {560.f, style.labelHeight},
                               BUTTON_TEXT_SIZE, TEXT_LIGHT);
    label->alignment = eng::TextAlignment::MiddleLeft;
    label->bold = true;
    label->outline = true;
    label->outlineColor = OUTLINE.WithAlpha(0.6f);
    // Keeps 24 units between the knob and the row's right end: a row 800 wide with a knob of 100
    // puts it at 400 - 50 - 24 = 326.
    const eng::Vec2 knob{style.rowSize.x * 0.5f - style.knob * 0.5f - 24.f, 4.f};
    const eng::Vec2 knobSize{style.knob, style.knob};
    eng::GameObject* on = Image(row, "On", SWITCH_ON, knob, knobSize)->gameObject();
    eng::GameObject* off = Image(row, "Off", SWITCH_OFF, knob, knobSize)->gameObject();
    return {button, on, off, label};
}

std::string UIKit::SwitchCaption(const std::string& stringId, bool on) {
    // The suffix is fixed text and not a table entry, and the result is a plain string, so the
    // view must compose it again when the state changes.
    return StringTable::Get(stringId) + (on ? " ON" : " OFF");
}

// On a panel 1116 high the well ends at -506. The ad button is centred at -236 and covers -321 to
// -151; the plain one is centred at -411 and covers -466 to -356. That leaves 35 units between
// them and 40 below, so a change to either height has to keep both gaps.
UIKit::OfferButtons UIKit::OfferChoices(eng::GameObject* panel, eng::Vec2 panelSize, Choice ad, ButtonKind plainKind,
                                        Choice plain) {
    const float bottom = PanelWellBottom(panelSize);
    eng::Button* watch = TextButton(panel, ad.name, ButtonKind::Accent, ad.stringId, {0.f, bottom + 270.f},
                                    std::move(ad.onClick), {600.f, 170.f});
    AdIconCaption(watch);
    eng::Button* other = TextButton(panel, plain.name, plainKind, plain.stringId, {0.f, bottom + 95.f},
                                    std::move(plain.onClick), SMALL_BUTTON_SIZE);
    return {watch, other};
}

eng::GameObject* UIKit::Badge(eng::GameObject* parent, const std::string& name) {
    eng::GameObject* object = Node(parent, name, {}, {BADGE_SIZE, BADGE_SIZE});
    auto* rect = object->GetComponent<eng::RectTransform>();
    // Anchored to the parent's corner, so the badge stays there whatever the parent's size; the
    // offset is 64 × 0.25 = 16 units inward.
    rect->SetAnchors({1.f, 1.f}, {1.f, 1.f});
    rect->anchoredPosition = {-BADGE_SIZE * 0.25f, -BADGE_SIZE * 0.25f};
    auto* image = object->AddComponent<eng::UIImage>(BADGE);
    image->raycastTarget = false;
    Text(object, COUNT_NAME, "", {0.f, 2.f}, {BADGE_SIZE, BADGE_SIZE}, SMALL_SIZE, BADGE_TEXT)->bold = true;
    object->SetActive(false);
    return object;
}

// The count is written even while the badge is hidden. Zero or less clears the text, so an old
// number does not linger on a badge used as a plain dot.
void UIKit::SetBadge(eng::GameObject* badge, bool shown, int count) {
    if (!badge) return;
    badge->SetActive(shown);
    if (eng::GameObject* text = badge->Find(COUNT_NAME)) {
        if (auto* label = text->GetComponent<eng::UIText>()) label->text = count > 0 ? std::to_string(count) : "";
    }
}

// The count starts empty and the caller writes it. It scales with the icon: at size 130 the text
// box is 104 × 45.5 with its centre at (39, -49.4) and a font size of 33.8.
eng::GameObject* UIKit::ItemIcon(eng::GameObject* parent, const std::string& name, ItemType type,
                                 eng::Vec2 position, float size) {
    eng::GameObject* object = Node(parent, name, position, {size, size});
    auto* image = object->AddComponent<eng::UIImage>(ItemSprite(type));
    image->preserveAspect = true;
    image->raycastTarget = false;
    eng::UIText* count = Text(object, COUNT_NAME, "", {size * 0.3f, -size * 0.38f}, {size * 0.8f, size * 0.35f},
                              size * 0.26f, TEXT_LIGHT);
    count->bold = true;
    count->outline = true;
    count->outlineColor = OUTLINE;
    // Aligned right so that a longer number grows to the left, over the icon.
    count->alignment = eng::TextAlignment::MiddleRight;
    return object;
}

// Finds the caption TextButton made; a button built without a string id, or by IconButton, gives
// null.
eng::UIText* UIKit::Caption(eng::GameObject* button) {
    if (!button) return nullptr;
    eng::GameObject* caption = button->Find(CAPTION_NAME);
    return caption ? caption->GetComponent<eng::UIText>() : nullptr;
}

void UIKit::Click() {
    if (SoundManager* sound = SoundManager::instance()) sound->ButtonClick();
}

namespace {

// The code point starting at text[i] and the number of bytes it takes (a bad byte counts as one).
std::pair<char32_t, size_t> DecodeUtf8(const std::string& text, size_t i) {
    // Plain char may be signed, and a byte such as 0xE4 would then be negative and pass the test
    // for ASCII below.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // The lead byte's high bits give the length: 110 means two bytes, 1110 three, 11110 four.
    // Anything else, including a stray continuation byte, counts as one.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the string is read as a single byte, so nothing is read
    // past the end.
    if (i + length > text.size()) length = 1;
    if (length == 1) return {lead, 1};
    // The mask keeps the lead's payload bits, and each further byte adds six. For C3 A9 that is
    // 0xC3 & 0x1F = 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t cp = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        // Giving up only the lead byte lets the next call start at the byte that did not fit, so a
        // valid character there is not swallowed.
        if ((byte(i + k) & 0xC0) != 0x80) return {lead, 1};
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    return {cp, length};
}

// Wide characters: CJK ideographs, kana, Hangul and full-width forms take about a full em.
bool IsWide(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Thai vowel and tone marks sit on their base letter and take no width of their own.
bool IsCombining(char32_t cp) {
    // The last range holds combining accents, so a letter followed by a separate accent counts as
    // one letter's width.
    return cp == 0x0E31 || (cp >= 0x0E34 && cp <= 0x0E3A) || (cp >= 0x0E47 && cp <= 0x0E4E) ||
           (cp >= 0x0300 && cp <= 0x036F);
}

// At font size 50 a wide character counts 50, a space 14, any other character 28 and a combining
// mark 0.
float EstimatedWidth(char32_t cp, float fontSize) {
    if (IsCombining(cp)) return 0.f;
    if (IsWide(cp)) return fontSize;
    if (cp == ' ') return fontSize * 0.28f;
    return fontSize * 0.56f;
}

}  // namespace

// Fills lines greedily: characters gather in `word`, and flushWord moves the word to the current
// line or starts a new one. With size 50 and width 100, "ab cd" gives 56 for "ab" and 70 with the
// space; "cd" would make it 126, so the result is "ab\ncd".
std::string UIKit::Wrap(const std::string& text, float fontSize, float width) {
    // No line could be filled by these sizes, so the text goes back unchanged.
    if (fontSize <= 0.f || width <= 0.f) return text;
    std::string out;
    std::string line;       // the line being built
    float lineWidth = 0.f;
    std::string word;       // the word being read (a single wide character is a word too)
    float wordWidth = 0.f;
    const auto flushWord = [&] {
        if (word.empty()) return;
        // On an empty line the word is placed whatever its width, so a word that is too long does
        // not leave a blank line before it.
        if (!line.empty() && lineWidth + wordWidth > width) {
            // Break before the word; the space that ended the line goes.
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out += line;
            out += '\n';
            line.clear();
            lineWidth = 0.f;
        }
        line += word;
        lineWidth += wordWidth;
        word.clear();
        wordWidth = 0.f;
    };
    for (size_t i = 0; i < text.size();) {
        const auto [cp, length] = DecodeUtf8(text, i);
        const std::string piece = text.substr(i, length);
        i += length;
        if (cp == '\n') {
            // The pending word belongs before the break, so it is flushed first. The line is then
            // written even when empty, which keeps blank lines in the text.
            flushWord();
            out += line;
            out += '\n';
            line.clear();
            lineWidth = 0.f;
            continue;
        }
        if (cp == ' ') {
            flushWord();
            // A space at the start of a line is dropped, so an indent is lost; repeated spaces
            // inside a line are kept.
            if (!line.empty()) {
                line += ' ';
                lineWidth += EstimatedWidth(cp, fontSize);
            }
            continue;
        }
        if (IsWide(cp)) {
            // Ends a Latin word standing directly before the wide character, then flushes that
            // character as its own word, so a line can break on either side of it without a space.
            flushWord();
            word = piece;
            wordWidth = EstimatedWidth(cp, fontSize);
            flushWord();
            continue;
        }
        word += piece;
        wordWidth += EstimatedWidth(cp, fontSize);
    }
    // The last word and line have no separator after them, so they are still waiting here.
    flushWord();
    out += line;
    return out;
}

// Makes one pass over the pattern: "{0} x {1}" with "Rotate" and "2" gives "Rotate x 2". Inserted
// arguments are not scanned again, so a "{1}" inside an argument stays as it is.
std::string UIKit::Format(const std::string& pattern, std::initializer_list<std::string> args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const size_t close = pattern.find('}', i + 1);
            // Accepts one or two characters between the braces, so "{}" is plain text and the
            // number passed to stoul is at most 99.
            if (close != std::string::npos && close > i + 1 && close - i <= 3) {
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k) digits = digits && pattern[k] >= '0' && pattern[k] <= '9';
                if (digits) {
                    const size_t index = std::stoul(pattern.substr(i + 1, close - i - 1));
                    // An index without an argument falls through, and the placeholder is copied to
                    // the output as written.
                    if (index < args.size()) {
                        out += *(args.begin() + index);
                        // Moves to the closing brace; the loop's own increment then steps past it.
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace tenfold
