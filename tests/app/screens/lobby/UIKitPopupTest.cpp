/*
 * Builds two popups from the kit's parts and compares the resulting objects with the expected
 * names, sprites, texts, positions and sizes, then taps their buttons. SetUp registers a builder
 * for each popup by name; the builders hand the created parts to fixture fields, and the tests
 * read those fields or look objects up by name. One popup uses nearly every option of the frame,
 * the other leaves most of them out to show the defaults. Most tests never open a popup, since its
 * layout is complete as soon as it is built.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "ui/UIKit.h"
#include "app/screens/lobby/LobbyFixture.h"

namespace tenfold::testing {
namespace {

// Shared by both popups and by the expected values, so the checks follow if the size changes.
constexpr eng::Vec2 PANEL_SIZE{900.f, 1200.f};
// The values carry no names, so they must keep the order of SwitchStyle's fields. The tests read
// them back by field name.
constexpr UIKit::SwitchStyle STYLE{{760.f, 136.f}, 104.f, -70.f, 100.f};

// A popup built from the kit's pieces: the frame with a close button, one switch row and the
// two offer choices, each counting its clicks.
class UIKitPopupTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        // Registered before StartScene so that the name is known when the view is looked up below.
        // The builder captures the fixture because PopupView's result is local to it: the title,
        // switch row and offer buttons would be out of the tests' direct reach otherwise.
        ViewRegistry::Register("kitPopup", [this](eng::Scene& scene, eng::GameObject* parent) -> ViewController* {
            const auto popup = UIKit::PopupView<ViewController>(
                scene, parent,
                {.objectName = "KitPopup", .panelSprite = "Img/UI/Popup_Option", .panelSize = PANEL_SIZE,
                 .titleId = "option_se", .closeButton = "kit.close", .panelPosition = {0.f, 10.f}});
            title = popup.title;
            row = UIKit::SwitchRow(popup.panel, "kit.switch", "option_bgm", 200.f, STYLE, [this] { ++switchClicks; });
            // The Disabled kind only chooses the look of the plain button; its clicks still count,
            // as the last test shows. Its empty caption id asks for a button with no caption
            // object.
            offer = UIKit::OfferChoices(popup.panel, PANEL_SIZE, {"kit.ad", "option_se", [this] { ++adClicks; }},
                                        UIKit::ButtonKind::Disabled, {"kit.plain", "", [this] { ++plainClicks; }});
            return popup.view;
        });
        // Leaves out the title id, close button and panel position, so the checks on this popup
        // show what the frame does without them.
        ViewRegistry::Register("kitBare", [](eng::Scene& scene, eng::GameObject* parent) -> ViewController* {
            return UIKit::PopupView<ViewController>(scene, parent,
                                                    {.objectName = "KitBare", .panelSprite = "Img/UI/Popup_Continue",
                                                     .panelSize = PANEL_SIZE, .titleInBand = true})
                .view;
        });
        StartScene();
        // Looking a view up does not open it; both popups are still hidden when a test begins.
        popup = views->Get<ViewController>("kitPopup");
        bare = views->Get<ViewController>("kitBare");
    }

    // This helper and the next use the component without a null check, so the object passed must
    // exist and carry it. The tests assert the pointers they were handed before calling them.
    static eng::RectTransform* Rect(eng::GameObject* object) { return object->GetComponent<eng::RectTransform>(); }
    static std::string Sprite(eng::GameObject* object) { return object->GetComponent<eng::UIImage>()->sprite; }

    ViewController* popup = nullptr;
    ViewController* bare = nullptr;
    eng::UIText* title = nullptr;
    UIKit::Switch row{};
    UIKit::OfferButtons offer{};
    int switchClicks = 0;
    int adClicks = 0;
    int plainClicks = 0;
};

TEST_F(UIKitPopupTest, FrameIsAHiddenPopUpOverADimWithPanelTitleAndClose) {
    ASSERT_NE(popup, nullptr);
    eng::GameObject* root = popup->gameObject();
    EXPECT_EQ(root->name(), "KitPopup");
    EXPECT_FALSE(root->activeSelf());
    EXPECT_NE(root->GetComponent<eng::CanvasGroup>(), nullptr);
    // Neither the tween type nor the dim is set in SetUp, so these are what PopupView gives by
    // itself.
    EXPECT_EQ(popup->tweenType, TweenType::Popup);
    EXPECT_TRUE(popup->showDim);

    eng::GameObject* panel = root->Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Sprite(panel), "Img/UI/Popup_Option");
    EXPECT_EQ(Rect(panel)->sizeDelta, PANEL_SIZE);
    EXPECT_EQ(Rect(panel)->anchoredPosition, (eng::Vec2{0.f, 10.f}));

    ASSERT_NE(title, nullptr);
    // The title hangs under the panel, not the root, so its position below is relative to the
    // panel and moves with it.
    EXPECT_EQ(title->gameObject()->parent(), panel);
    EXPECT_EQ(title->text, "Sound");
    EXPECT_EQ(Rect(title->gameObject())->anchoredPosition, (eng::Vec2{0.f, UIKit::PanelTitleY(PANEL_SIZE)}));
    EXPECT_EQ(Rect(title->gameObject())->sizeDelta, (eng::Vec2{860.f, 130.f}));

    eng::GameObject* close = panel->Find("kit.close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(Sprite(close), UIKit::CLOSE);
}

TEST_F(UIKitPopupTest, BareFrameKeepsItsTitleInTheBandAndHasNoClose) {
    ASSERT_NE(bare, nullptr);
    eng::GameObject* panel = bare->gameObject()->Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Sprite(panel), "Img/UI/Popup_Continue");
    // With no position given the panel stays at zero, unlike the other popup's offset of 10.
    EXPECT_EQ(Rect(panel)->anchoredPosition, (eng::Vec2{}));
    eng::GameObject* text = panel->Find("Title");
    ASSERT_NE(text, nullptr);
    // Without a title id the title object is still made, only with empty text, so code that fills
    // it in later has something to write to.
    EXPECT_EQ(text->GetComponent<eng::UIText>()->text, "");
    // A title in the band is 120 narrower than the panel: 900 - 120 gives 780.
    EXPECT_EQ(Rect(text)->sizeDelta, (eng::Vec2{PANEL_SIZE.x - 120.f, 120.f}));
    // Looks at the panel's direct children only, which is where the other popup has its close
    // button.
    for (const auto& child : panel->children()) EXPECT_EQ(child->GetComponent<eng::Button>(), nullptr);
}

TEST_F(UIKitPopupTest, CloseClicksAndClosesUnlessTheViewPreventsIt) {
    views->Open("kitPopup");
    engine->Advance(0.5);
    ASSERT_TRUE(popup->IsOpen());

    // While closing is prevented the button must do nothing at all, so both the open state and the
    // click count are checked.
    popup->SetPreventClose(true);
    const int before = Clicks();
    Tap("kit.close");
    Frame();
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(Clicks(), before);  // not even the click

    popup->SetPreventClose(false);
    Tap("kit.close");
    // A single frame is enough for IsOpen to turn false; the test does not wait for a closing
    // animation.
    Frame();
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(Clicks(), before + 1);
}

TEST_F(UIKitPopupTest, SwitchRowIsOneButtonWithCaptionAndBothFaces) {
    ASSERT_NE(row.button, nullptr);
    eng::GameObject* object = row.button->gameObject();
    EXPECT_EQ(object->name(), "kit.switch");
    EXPECT_EQ(Sprite(object), UIKit::ButtonSprite(UIKit::ButtonKind::Secondary));
    EXPECT_EQ(Rect(object)->anchoredPosition, (eng::Vec2{0.f, 200.f}));
    EXPECT_EQ(Rect(object)->sizeDelta, STYLE.rowSize);
    EXPECT_EQ(UIKit::Caption(object), nullptr);  // the row's own caption is its label

    ASSERT_NE(row.label, nullptr);
    EXPECT_EQ(row.label->gameObject()->name(), "Label");
    EXPECT_EQ(row.label->text, "Music");
    EXPECT_EQ(row.label->alignment, eng::TextAlignment::MiddleLeft);
    EXPECT_EQ(Rect(row.label->gameObject())->anchoredPosition, (eng::Vec2{STYLE.labelX, 4.f}));
    EXPECT_EQ(Rect(row.label->gameObject())->sizeDelta, (eng::Vec2{560.f, STYLE.labelHeight}));

    // Both faces share one place at the right end of the row. Half the row's width is 380; taking
    // off half the knob and 24 more puts the knob's right edge 24 units inside the row's.
    const eng::Vec2 knob{STYLE.rowSize.x * 0.5f - STYLE.knob * 0.5f - 24.f, 4.f};
    // The two faces differ only in name and sprite. Position, size and parent must be the same, so
    // that one exactly covers the other.
    const struct {
        eng::GameObject* face;
        const char* name;
        const char* sprite;
    } faces[] = {{row.onIcon, "On", "Img/UI/Switch_On"}, {row.offIcon, "Off", "Img/UI/Switch_Off"}};
    for (const auto& f : faces) {
        SCOPED_TRACE(f.name);
        ASSERT_NE(f.face, nullptr);
        EXPECT_EQ(f.face->parent(), object);
        EXPECT_EQ(f.face->name(), f.name);
        EXPECT_EQ(Sprite(f.face), f.sprite);
        EXPECT_EQ(Rect(f.face)->anchoredPosition, knob);
        EXPECT_EQ(Rect(f.face)->sizeDelta, (eng::Vec2{STYLE.knob, STYLE.knob}));
    }
    // The off face lies over the on face.
    EXPECT_GT(row.offIcon->siblingIndex(), row.onIcon->siblingIndex());

    // The faces are separate objects on top of the row, yet the row is one button: a tap must
    // reach the handler once.
    Tap("kit.switch");
    EXPECT_EQ(switchClicks, 1);
}

TEST_F(UIKitPopupTest, SwitchCaptionNamesTheState) {
    EXPECT_EQ(UIKit::SwitchCaption("option_se", true), "Sound ON");
    EXPECT_EQ(UIKit::SwitchCaption("option_se", false), "Sound OFF");
}

TEST_F(UIKitPopupTest, OfferChoicesStandAtTheFootOfTheWell) {
    // Both buttons are placed upward from the bottom of the panel's well, so they keep their
    // distance from the foot whatever the panel's height.
    const float bottom = UIKit::PanelWellBottom(PANEL_SIZE);
    // adMark says whether the button must carry an "AdIcon" child; only the choice paid for with
    // an ad has one.
    const struct {
        eng::Button* button;
        const char* name;
        UIKit::ButtonKind kind;
        eng::Vec2 position;
        eng::Vec2 size;
        bool adMark;
    } cases[] = {
        {offer.ad, "kit.ad", UIKit::ButtonKind::Accent, {0.f, bottom + 270.f}, {600.f, 170.f}, true},
        {offer.plain, "kit.plain", UIKit::ButtonKind::Disabled, {0.f, bottom + 95.f}, UIKit::SMALL_BUTTON_SIZE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.button, nullptr);
        eng::GameObject* object = c.button->gameObject();
        EXPECT_EQ(object->name(), c.name);
        EXPECT_EQ(Sprite(object), UIKit::ButtonSprite(c.kind));
        EXPECT_EQ(Rect(object)->anchoredPosition, c.position);
        EXPECT_EQ(Rect(object)->sizeDelta, c.size);
        EXPECT_EQ(object->Find("AdIcon") != nullptr, c.adMark);
    }
    // Asserted before the caption's text is read on the next line, where a null pointer would end
    // the whole run.
    ASSERT_NE(UIKit::Caption(offer.ad->gameObject()), nullptr);
    EXPECT_EQ(UIKit::Caption(offer.ad->gameObject())->text, "Sound");
    EXPECT_EQ(UIKit::Caption(offer.plain->gameObject()), nullptr);  // no caption asked for

    // One tap against two: with different numbers, handlers wired to the wrong button would show.
    Tap("kit.ad");
    Tap("kit.plain");
    Tap("kit.plain");
    EXPECT_EQ(adClicks, 1);
    EXPECT_EQ(plainClicks, 2);
}

}  // namespace
}  // namespace tenfold::testing
