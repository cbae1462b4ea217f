/*
 * Drives the option popup through taps in a started lobby scene and checks what each tap leaves
 * behind: the stored setting, the label and icon, the recorded clicks and music, and the requests
 * that reached the platform opener. Every test begins with the popup already open, and all of them
 * look at the same engine, so the order of taps within a test matters: a switch left off changes
 * what later taps do. The controls card is opened from here as well, to check how its cells break
 * their text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/BuildSettings.h"
#include "data/GameSettings.h"
#include "app/screens/lobby/LobbyFixture.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "ui/UIControlsCard.h"

namespace tenfold::testing {
namespace {

class OptionTest : public LobbyFixture {
protected:
    // The base fixture comes first because it provides the engine and views used here. The view is
    // opened after the scene has started, and gets half a second of engine time before the first
    // tap.
    void SetUp() override {
        LobbyFixture::SetUp();
        StartScene();
        views->Open("option");
        engine->Advance(0.5);
    }
    // A reference to the engine's own store, so a read after a tap sees what that tap wrote.
    eng::PreferenceStore& prefs() { return engine->prefs(); }
};

TEST_F(OptionTest, SwitchesFlipTheirSettingAndFaces) {
    // menu picks the button from UIOption::MENU_BUTTONS and cross picks the face from xIcon. The
    // setting is read through a function because each one has its own getter.
    struct Case {
        int menu;
        std::function<bool(const eng::PreferenceStore&)> read;
        size_t cross;
    };
    // The cross numbers are written out because they are positions in xIcon, which is indexed
    // apart from the MENU_ constants. If either order changes, this table has to follow.
    const Case cases[] = {
        {UIOption::MENU_SE, [](const eng::PreferenceStore& s) { return GameSettings::se(s); }, 0},
        {UIOption::MENU_PUSH, [](const eng::PreferenceStore& s) { return GameSettings::push(s); }, 1},
        {UIOption::MENU_HAPTIC, [](const eng::PreferenceStore& s) { return GameSettings::haptic(s); }, 2},
        {UIOption::MENU_BGM, [](const eng::PreferenceStore& s) { return GameSettings::bgm(s); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        ASSERT_TRUE(c.read(prefs()));  // every switch starts on
        // The cross is the inverse of the setting: hidden while it is on, shown while it is off.
        EXPECT_FALSE(option->xIcon[c.cross]->activeSelf());
        Tap(UIOption::MENU_BUTTONS[c.menu]);
        EXPECT_FALSE(c.read(prefs()));
        EXPECT_TRUE(option->xIcon[c.cross]->activeSelf());
        // The second tap proves that the button toggles and does not merely turn the setting off.
        // It also leaves the switch on, as it was found.
        Tap(UIOption::MENU_BUTTONS[c.menu]);
        EXPECT_TRUE(c.read(prefs()));
        EXPECT_FALSE(option->xIcon[c.cross]->activeSelf());
    }
}

TEST_F(OptionTest, SoundAndMusicLabelsAndIconsFollowTheirSwitches) {
    EXPECT_EQ(option->txtSE->text, "Sound ON");
    EXPECT_EQ(option->txtBGM->text, "Music ON");
    Tap("option.se");
    Tap("option.bgm");
    EXPECT_EQ(option->txtSE->text, "Sound OFF");
    EXPECT_EQ(option->txtBGM->text, "Music OFF");
    EXPECT_FALSE(option->seOnIcon->activeSelf());
    EXPECT_FALSE(option->bgmOnIcon->activeSelf());

    // A switch changed elsewhere shows at the next opening.
    views->Close("option");
    // Sound is off at this point from the tap above, so this is a real change. It goes to the
    // store without a tap on the switch, so the label checked below must come from reading the
    // setting again.
    GameSettings::SetSe(true, prefs());
    views->Open("option");
    EXPECT_EQ(option->txtSE->text, "Sound ON");
    EXPECT_TRUE(option->seOnIcon->activeSelf());
}

TEST_F(OptionTest, TheClickPlaysBeforeTheSoundSwitchFlips) {
    // Turning sound effects off still clicks: the click comes first.
    int before = Clicks();
    Tap("option.se");
    EXPECT_EQ(Clicks(), before + 1);
    // Turning them back on is silent for the same reason.
    before = Clicks();
    Tap("option.se");
    EXPECT_EQ(Clicks(), before);
    // Every other button clicks once.
    before = Clicks();
    // Sound effects are on again after the two taps above, which these clicks need in order to be
    // counted. One tap is on a switch and one on a link, so both kinds of button are covered.
    Tap("option.haptic");
    Tap("option.mail");
    EXPECT_EQ(Clicks(), before + 2);
}

TEST_F(OptionTest, MusicSwitchStartsAndStopsTheLobbyMusic) {
    auto* audio = engine->audio().recording();
    Tap("option.bgm");
    // Only the state after half a second is checked, so the music may take up to that long to
    // stop.
    engine->Advance(0.5);
    EXPECT_FALSE(audio->musicPlaying());
    Tap("option.bgm");
    // The start is held to a tighter limit than the stop: after a tenth of a second the lobby
    // track must be playing and its gain must be within 0.01 of BGM_VOLUME.
    engine->Advance(0.1);
    EXPECT_TRUE(audio->musicPlaying());
    EXPECT_EQ(audio->musicPath(), sound->lobbyBGM);
    EXPECT_NEAR(audio->musicGain(), SoundManager::BGM_VOLUME, 0.01f);
}

TEST_F(OptionTest, MailAndFormsGoThroughThePlatformOpenerWithTheConfiguredAddresses) {
    const BuildSettings::Support& support = BuildSettings::Get().support;
    Tap("option.mail");
    Tap("option.form1");
    Tap("option.form2");
    // Stops the test here if a request is missing, since the lines below index the list. Entries
    // stand in the order of the taps: mail, first form, second form.
    ASSERT_EQ(recording->opened.size(), 3u);
    EXPECT_EQ(recording->opened[0].kind, "mail");
    EXPECT_EQ(recording->opened[0].target, support.email + "||");  // empty subject and body
    EXPECT_EQ(recording->opened[1].kind, "url");
    EXPECT_EQ(recording->opened[1].target, support.formLinks[0]);
    EXPECT_EQ(recording->opened[2].kind, "url");
    EXPECT_EQ(recording->opened[2].target, support.formLinks[1]);
}

TEST_F(OptionTest, LinksThatCannotBeOpenedSaySoOnScreenForAWhile) {
    // The toast must be found before any link has failed, so it has to exist while hidden and not
    // be made at the first failure.
    eng::GameObject* toast = engine->scene().Find(UIOption::LINK_TOAST);
    ASSERT_NE(toast, nullptr);
    Tap("option.form1");
    EXPECT_FALSE(toast->activeInHierarchy());  // opened: nothing to say

    // From here on the recorder reports that nothing could be opened, which is what brings up the
    // toast.
    recording->opens = false;
    for (const char* button : {"option.mail", "option.form1", "option.form2"}) {
        SCOPED_TRACE(button);
        Tap(button);
        EXPECT_TRUE(toast->activeInHierarchy());
        eng::UIText* text = toast->Find("Text")->GetComponent<eng::UIText>();
        EXPECT_EQ(text->text, "Could not open a browser or mail program");
        // Halfway through its time the toast must still show. The next step brings the total since
        // the tap to one and a half times LINK_TOAST_TIME plus the fade, well past its end, so the
        // following button starts with the toast hidden.
        engine->Advance(UIOption::LINK_TOAST_TIME * 0.5);
        EXPECT_TRUE(toast->activeInHierarchy());
        engine->Advance(UIOption::LINK_TOAST_TIME + UIOption::LINK_TOAST_FADE);
        EXPECT_FALSE(toast->activeInHierarchy());
    }
    // A second failure while it shows starts its time again.
    Tap("option.form1");
    // The two steps add up to 1.6 times LINK_TOAST_TIME since the first failure but only 0.8 since
    // the second. The toast is therefore still within its time only if the second failure
    // restarted it.
    engine->Advance(UIOption::LINK_TOAST_TIME * 0.8);
    Tap("option.form2");
    engine->Advance(UIOption::LINK_TOAST_TIME * 0.8);
    EXPECT_TRUE(toast->activeInHierarchy());
}

TEST_F(OptionTest, AchievementsButtonShowsTheAchievementsScreen) {
    Tap("option.achievements");
    // The size is asserted first because front() on an empty list is undefined.
    ASSERT_EQ(screens->size(), 1u);
    EXPECT_EQ(screens->front(), "achievements");
}

TEST_F(OptionTest, UnknownMenuIndexOnlyClicks) {
    const int before = Clicks();
    // MENU_COUNT is no entry of the menu, so the handler is called directly instead of through a
    // button. The settings all start on, so a flip of any one of them would fail the check below.
    option->OnClickMenu(UIOption::MENU_COUNT);
    EXPECT_EQ(Clicks(), before + 1);
    EXPECT_TRUE(recording->opened.empty());
    EXPECT_TRUE(GameSettings::se(prefs()) && GameSettings::bgm(prefs()) && GameSettings::push(prefs()) &&
                GameSettings::haptic(prefs()));
}

// Cells too long for one line of the controls card go onto two (they would shrink to a
// fraction of the card's letters on one); short ones and ones with no space stay on one.
TEST_F(OptionTest, LongControlsCellsTakeTwoLines) {
    // The string table is static and outlives this test. It is reset before the special texts go
    // in and again at the end, so that they do not reach the tests that run later.
    StringTable::Reset();
    StringTable::Parsing(R"json([{"id":"controls_turn","value":"Повернуть (режим поворота)"},
        {"id":"controls_pad_move","value":"Крестовина или стик"},
        {"id":"controls_put","value":"Put"},
        {"id":"controls_keys_scroll","value":"ล้อเมาส์หรือปุ่มเลื่อนหน้าขึ้นลง"}])json");
    // The card is opened only after the texts are in the table, so its cells are filled from them.
    Tap(UIControlsCard::OPEN_BUTTON);
    engine->Advance(0.2);
    eng::GameObject* card = engine->scene().Find(UIControlsCard::OBJECT_NAME);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->activeInHierarchy());
    const auto text = [&](int row, const char* column) {
        eng::GameObject* cell = card->Find("Panel/Row" + std::to_string(row) + "/" + column);
        return cell ? cell->GetComponent<eng::UIText>()->text : std::string("<none>");
    };
    struct Case {
        int row;
        const char* column;
        std::string shown;
    };
    // The break is a newline in the cell's text itself, put in place of a space. "Крестовина или
    // стик" has two spaces to choose from: breaking at the first gives lines of 10 and 8 letters,
    // at the second 14 and 4, and the more even pair is expected.
    const Case cases[] = {
        {3, "Action", "Повернуть (режим\nповорота)"},
        {1, "Pad", "Крестовина\nили стик"},
        {2, "Action", "Put"},
        {2, "Keys", "Enter, Space"},
        {7, "Keys", "ล้อเมาส์หรือปุ่มเลื่อนหน้าขึ้นลง"},  // no space to break at
        {6, "Keys", "Tab \u2190\u2191\u2193\u2192,\nEnter, Esc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.column);
        EXPECT_EQ(text(c.row, c.column), c.shown);
    }
    // Frames later (the cells' first frames included) they still read so.
    engine->Advance(0.5);
    EXPECT_EQ(text(1, "Pad"), "Крестовина\nили стик");
    StringTable::Reset();
}

TEST_F(OptionTest, CloseButtonClosesTheView) {
    Tap(UIOption::CLOSE_BUTTON);
    EXPECT_FALSE(views->IsOpen("option"));
}

}  // namespace
}  // namespace tenfold::testing
