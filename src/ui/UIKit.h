// The game's shared UI style kit: one look for every screen. Screens build their object trees
// in code from these pieces (view roots, panels, titles, labels, buttons, icon buttons, badges,
// item icons, the close button) so that colours, fonts and sizes live in one place.
//
// Layout units are canvas units of the 1080 × 1920 design canvas, y growing upward, positions
// relative to the parent's centre unless a helper says otherwise. Every button object gets the
// stable lower-case name passed in ("lobby.play", "option.bgm"), which is how automation taps it.
//
// Texts from the string table carry a UILocalize (so they follow the loaded table) and a
// UILocalizeFont (so CJK and Thai devices get the wide-coverage font).
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "services/ads/AdPlacement.h"
#include "engine/Math.h"
#include "core/GameTypes.h"
#include "ui/ViewController.h"

namespace eng {
class Button;
class GameObject;
class Scene;
class UIImage;
class UIText;
}  // namespace eng

namespace tenfold {

class UIKit {
public:
    // --- style -------------------------------------------------------------------------------
    static constexpr const char* FONT = "Font/Default";

    static constexpr eng::Color TEXT_DARK{0.26f, 0.20f, 0.16f, 1.f};    // body text on panels
    static constexpr eng::Color TEXT_LIGHT{1.f, 1.f, 1.f, 1.f};         // text on buttons
    static constexpr eng::Color TEXT_TITLE{0.99f, 0.93f, 0.78f, 1.f};   // titles
    static constexpr eng::Color OUTLINE{0.33f, 0.20f, 0.10f, 1.f};      // title and button outline
    static constexpr eng::Color BADGE_TEXT{1.f, 1.f, 1.f, 1.f};
    static constexpr eng::Color ROW_BACK{1.f, 1.f, 1.f, 0.55f};         // rows inside panels
    static constexpr eng::Color TEXT_ON_SKY{1.f, 1.f, 1.f, 1.f};        // text straight on the lobby sky
    static constexpr eng::Color OUTLINE_SKY{0.11f, 0.17f, 0.45f, 1.f};  // its outline
    static constexpr eng::Color TEXT_MUTED{0.36f, 0.33f, 0.42f, 1.f};   // hints and conditions

    static constexpr float TITLE_SIZE = 84.f;
    static constexpr float BUTTON_TEXT_SIZE = 56.f;
    static constexpr float LABEL_SIZE = 48.f;
    static constexpr float SMALL_SIZE = 36.f;

    static constexpr eng::Vec2 BUTTON_SIZE{480.f, 160.f};
    static constexpr eng::Vec2 SMALL_BUTTON_SIZE{330.f, 110.f};
    static constexpr eng::Vec2 ICON_BUTTON_SIZE{160.f, 160.f};
    static constexpr eng::Vec2 POPUP_SIZE{900.f, 1116.f};
    static constexpr float CLOSE_SIZE = 120.f;
    static constexpr float BADGE_SIZE = 64.f;
    // A sized popup (PopupPanel): the orange title band at its top, the content well inset
    // below it, and the shadow under its bottom edge.
    static constexpr float PANEL_HEADER = 170.f;
    static constexpr float PANEL_INSET = 36.f;
    static constexpr float PANEL_SHADOW = 16.f;
    // The banner ad's strip lies over every screen along the bottom edge (about this high);
    // a full-screen list leaves that much room under its last row so it can be scrolled clear.
    static constexpr float AD_STRIP_ROOM = 170.f;

    // Art.
    static constexpr const char* BACKGROUND = "Img/UI/Background";
    static constexpr const char* POPUP_PANEL = "Img/UI/Popup_Panel";
    static constexpr const char* BADGE = "Img/UI/Badge";
    static constexpr const char* CLOSE = "Img/UI/Btn_Close";
    static constexpr const char* LOBBY_BACKGROUND = "Img/UI/Lobby_Background";

    enum class ButtonKind { Primary, Secondary, Accent, Disabled };
    // The button art of a kind ("Img/UI/Button_Green", ...).
    static const char* ButtonSprite(ButtonKind kind);
    // The icon of a player item ("Img/Item/Item_Rotate", ...).
    static const char* ItemSprite(ItemType type);
    // The string id of a player item's name ("store_block_rotate", ...).
    static const char* ItemNameId(ItemType type);
    // What a rewarded ad that grants `count` items of `type` pays for (its card shows the
    // item and "Rotate x 2").
    static AdPlacement ItemAd(ItemType type, int count);

    // --- building blocks ---------------------------------------------------------------------
    // A plain UI object with a centre-anchored rect of `size` at `position`.
    static eng::GameObject* Node(eng::GameObject* parent, const std::string& name, eng::Vec2 position,
                                 eng::Vec2 size);
    // A plain UI object stretched over its parent.
    static eng::GameObject* StretchNode(eng::GameObject* parent, const std::string& name);
    // The root object of a view: stretched over the parent, with an opacity group, inactive
    // until the view manager shows it. The caller adds its ViewController to it.
    static eng::GameObject* ViewRoot(eng::Scene& scene, eng::GameObject* parent, const std::string& name);

    // A full-screen background image (the lobby).
    static eng::UIImage* Background(eng::GameObject* parent);
    // The popup panel, centred; its children are laid out inside it.
    static eng::GameObject* Panel(eng::GameObject* parent, const std::string& name, eng::Vec2 position = {},
                                  eng::Vec2 size = POPUP_SIZE);
    // A popup panel drawn for exactly this size (art from tools/gen_ui_look.py, such as
    // "Img/UI/Popup_Option"), so that its corners and title band are not stretched.
    static eng::GameObject* PopupPanel(eng::GameObject* parent, const std::string& name, const std::string& sprite,
                                       eng::Vec2 position, eng::Vec2 size);
    // Inside a PopupPanel of `size`: the centre line of its title band, and the top and bottom
    // edges of its content well (panel-local y).
    static float PanelTitleY(eng::Vec2 size) { return size.y * 0.5f - PANEL_HEADER * 0.5f; }
    static float PanelWellTop(eng::Vec2 size) { return size.y * 0.5f - PANEL_HEADER - PANEL_INSET; }
    static float PanelWellBottom(eng::Vec2 size) { return -size.y * 0.5f + PANEL_SHADOW + PANEL_INSET; }
    // A translucent row strip inside a panel.
    static eng::GameObject* Row(eng::GameObject* parent, const std::string& name, eng::Vec2 position,
                                eng::Vec2 size);
    static eng::UIImage* Image(eng::GameObject* parent, const std::string& name, const std::string& sprite,
                               eng::Vec2 position, eng::Vec2 size);

    // A title from the string table, at the top of a panel or screen.
    static eng::UIText* Title(eng::GameObject* parent, const std::string& stringId, eng::Vec2 position);
    // A label from the string table.
    static eng::UIText* Label(eng::GameObject* parent, const std::string& name, const std::string& stringId,
                              eng::Vec2 position, eng::Vec2 size, float fontSize = LABEL_SIZE,
                              eng::Color color = TEXT_DARK);
    // A label whose text the screen writes itself (counts, composed texts).
    static eng::UIText* Text(eng::GameObject* parent, const std::string& name, const std::string& text,
                             eng::Vec2 position, eng::Vec2 size, float fontSize = LABEL_SIZE,
                             eng::Color color = TEXT_DARK);

    // A wide button with its art and a string-table caption (empty id: no caption).
    static eng::Button* TextButton(eng::GameObject* parent, const std::string& name, ButtonKind kind,
                                   const std::string& stringId, eng::Vec2 position, std::function<void()> onClick,
                                   eng::Vec2 size = BUTTON_SIZE);
    static eng::Button* PrimaryButton(eng::GameObject* parent, const std::string& name, const std::string& stringId,
                                      eng::Vec2 position, std::function<void()> onClick,
                                      eng::Vec2 size = BUTTON_SIZE);
    static eng::Button* SecondaryButton(eng::GameObject* parent, const std::string& name,
                                        const std::string& stringId, eng::Vec2 position,
                                        std::function<void()> onClick, eng::Vec2 size = BUTTON_SIZE);
    // Puts the rewarded-ad mark at the left end of a kit text button and fits its caption into
    // the rest, so that a long translation shrinks instead of running under the mark.
    static void AdIconCaption(eng::Button* button);
    // A square icon button ("Img/UI/Btn_Store", ...).
    static eng::Button* IconButton(eng::GameObject* parent, const std::string& name, const std::string& sprite,
                                   eng::Vec2 position, std::function<void()> onClick,
                                   eng::Vec2 size = ICON_BUTTON_SIZE);
    // The round close button in the top-right corner of a panel.
    static eng::Button* CloseButton(eng::GameObject* parent, const std::string& name, std::function<void()> onClick);

    // --- popups ------------------------------------------------------------------------------
    // The frame every popup is built in.
    struct PopupSpec {
        std::string objectName{};   // the view's root object
        std::string panelSprite{};  // panel art drawn for exactly panelSize
        eng::Vec2 panelSize{};
        std::string titleId{};      // empty: the view writes its title itself
        std::string closeButton{};  // name of the close button on the band's corner; empty: none
        eng::Vec2 panelPosition{};
        bool titleInBand = false;   // a title the view composes (counts, names) keeps inside the band
    };
    template <class View>
    struct Popup {
        View* view;
        eng::GameObject* panel;
        eng::UIText* title;
    };
    // A popup view: the root (inactive until the view manager shows it) carrying the View, which
    // pops in over a dim layer; the panel, the title in its band and, when named, the close
    // button (a click, then Close; nothing at all while the view prevents closing).
    template <class View>
    static Popup<View> PopupView(eng::Scene& scene, eng::GameObject* parent, const PopupSpec& spec) {
        eng::GameObject* root = ViewRoot(scene, parent, spec.objectName);
        auto* view = root->AddComponent<View>();
        view->tweenType = TweenType::Popup;
        view->showDim = true;
        const Popup<ViewController> frame = PopupFrame(*view, spec);
        return {view, frame.panel, frame.title};
    }

    // The look of a switch row.
    struct SwitchStyle {
        eng::Vec2 rowSize;
        float knob;         // side of the knob at the row's right end
        float labelX;       // centre of the caption
        float labelHeight;
    };
    struct Switch {
        eng::Button* button;
        eng::GameObject* onIcon;
        eng::GameObject* offIcon;
        eng::UIText* label;
    };
    // A switch row centred at `y`: the whole row is the button, with its caption on the left
    // (from the string table, or written by the view when `stringId` is empty) and the knob on
    // the right, the off face laid over the on face (the view shows one or the other).
    static Switch SwitchRow(eng::GameObject* parent, const std::string& name, const std::string& stringId, float y,
                            const SwitchStyle& style, std::function<void()> onClick);
    // A switch caption that names its state: the string-table text, then " ON" or " OFF".
    static std::string SwitchCaption(const std::string& stringId, bool on);

    // One choice of an offer popup.
    struct Choice {
        std::string name;
        std::string stringId;
        std::function<void()> onClick;
    };
    struct OfferButtons {
        eng::Button* ad;
        eng::Button* plain;
    };
    // The two choices at the foot of the well of an offer popup of `panelSize`: the large
    // orange rewarded-ad button with the ad mark, and the small plain choice of `plainKind`
    // under it.
    static OfferButtons OfferChoices(eng::GameObject* panel, eng::Vec2 panelSize, Choice ad, ButtonKind plainKind,
                                     Choice plain);

    // A red badge on the top-right corner of `parent` (hidden until the screen shows it). The
    // badge's count text is its child "Count" (empty: a plain dot).
    static eng::GameObject* Badge(eng::GameObject* parent, const std::string& name = "Badge");
    static void SetBadge(eng::GameObject* badge, bool shown, int count = 0);

    // An item icon with its count below-right (child text "Count").
    static eng::GameObject* ItemIcon(eng::GameObject* parent, const std::string& name, ItemType type,
                                     eng::Vec2 position, float size);

    // The caption text of a button built by the kit, or null.
    static eng::UIText* Caption(eng::GameObject* button);

    // Plays the button click sound when the sound manager exists.
    static void Click();

    // Breaks `text` into lines ("\n") that fit `width` canvas units at `fontSize`, by an
    // estimate of each character's width: Latin, Cyrillic and Thai text breaks at spaces,
    // Chinese, Japanese and Korean text between any two characters. Existing line breaks
    // stay; a single word wider than the line stays whole (the renderer shrinks it to fit).
    static std::string Wrap(const std::string& text, float fontSize, float width);

    // Replaces "{0}", "{1}", ... in a string-table pattern by the arguments; other braces stay.
    static std::string Format(const std::string& pattern, std::initializer_list<std::string> args);

private:
    // The panel, title and close button of PopupView, for a view already on its root.
    static Popup<ViewController> PopupFrame(ViewController& view, const PopupSpec& spec);
};

}  // namespace tenfold
