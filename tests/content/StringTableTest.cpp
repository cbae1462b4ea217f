/*
 * Checks the path from the device language to the text and font on screen: choosing the language
 * code, loading its table with English as the fallback, looking texts up, and the two components
 * that apply text and font to a UIText. StringTable and UILocalizeFont keep static state, so the
 * fixture resets both around each test. The language is set through the engine's platform before a
 * load or a font decision, and the resource root decides which files are found. Captured log lines
 * serve as evidence beside the returned texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentTestSupport.h"
#include "content/StringTable.h"
#include "content/UILocalize.h"
#include "content/UILocalizeFont.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/UI.h"

namespace {

using eng::SystemLanguage;
using tenfold::StringTable;
using tenfold::UILocalizeFont;

// The engine is a member, so each test gets a new one, with its own platform, resources and scene,
// before SetUp runs.
class StringTableTest : public ::testing::Test {
protected:
    // The table and the font decision are static and outlive the engine, so a test would otherwise
    // start with what an earlier one left behind.
    void SetUp() override {
        StringTable::Reset();
        UILocalizeFont::Reset();
        eng::log::SetQuiet(true);
        // The sink captures this, so TearDown must remove it before the fixture is destroyed; a
        // later log line would otherwise write into a dead object. Each line arrives as a view and
        // is copied into a string to keep it.
        eng::log::SetSink([this](eng::LogLevel, std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override {
        eng::log::SetSink(nullptr);
        eng::log::SetQuiet(false);
        StringTable::Reset();
        UILocalizeFont::Reset();
    }
    // Matches any part of a line, and the list is not cleared within a test, so true means the
    // text was logged at some point since SetUp.
    bool Logged(const std::string& line) const {
        for (const auto& l : logLines)
            if (l.find(line) != std::string::npos) return true;
        return false;
    }

    eng::Engine engine;
    std::vector<std::string> logLines;
};

// Languages without a table of their own, such as Italian, Polish and Unknown, read as "en". The
// codes "en" and "kr" keep the font already set, and the other codes ask for the replacement.
// Plain Chinese counts as simplified.
TEST_F(StringTableTest, LanguageCodeAndFontChoice) {
    struct Case {
        SystemLanguage language;
        const char* code;
        bool replacementFont;
    };
    const Case cases[] = {
        {SystemLanguage::English, "en", false},         {SystemLanguage::Italian, "en", false},
        {SystemLanguage::Korean, "kr", false},          {SystemLanguage::Japanese, "jp", true},
        {SystemLanguage::Chinese, "cn", true},          {SystemLanguage::ChineseSimplified, "cn", true},
        {SystemLanguage::ChineseTraditional, "tw", true}, {SystemLanguage::French, "fr", true},
        {SystemLanguage::German, "de", true},           {SystemLanguage::Indonesian, "id", true},
        {SystemLanguage::Portuguese, "pt", true},       {SystemLanguage::Russian, "ru", true},
        {SystemLanguage::Spanish, "es", true},          {SystemLanguage::Thai, "th", true},
        {SystemLanguage::Turkish, "tr", true},          {SystemLanguage::Vietnamese, "vn", true},
        {SystemLanguage::Polish, "en", false},          {SystemLanguage::Unknown, "en", false},
    };
    for (const auto& c : cases) {
        // There is no Reset between cases, so the code, the path and the font check must all
        // follow the platform's present language rather than an earlier answer.
        engine.platform().SetSystemLanguage(c.language);
        EXPECT_EQ(StringTable::GetLang(), c.code) << eng::SystemLanguageName(c.language);
        EXPECT_EQ(StringTable::GetTableDataPath(), std::string("Data/string_") + c.code);
        EXPECT_EQ(UILocalizeFont::CheckLocalizeFont(), c.replacementFont) << eng::SystemLanguageName(c.language);
    }
    // The log names the language in full, not by its code. Vietnamese is not the last case, which
    // is why all the collected lines are searched.
    EXPECT_TRUE(Logged("Lang : Vietnamese"));
}

TEST_F(StringTableTest, CommandLineLanguageOverridesTheSystemOne) {
    engine.platform().SetSystemLanguage(SystemLanguage::English);
    ASSERT_TRUE(engine.platform().SetLanguageOverride("jp"));
    EXPECT_EQ(StringTable::GetLang(), "jp");
}

// Italian has no table, so the English one is read; Korean then shows that a language with a table
// gets its own text.
TEST_F(StringTableTest, LoadsTheShippedTableOfTheDeviceLanguage) {
    engine.resources().SetRoot(content_test::RealAssets());
    engine.platform().SetSystemLanguage(SystemLanguage::Italian);
    StringTable::Load();
    EXPECT_TRUE(Logged("string - Data/string_en"));
    EXPECT_TRUE(Logged("stringTable parsing complete"));
    EXPECT_EQ(StringTable::Get("option_bgm"), "Music");

    StringTable::Reset();
    engine.platform().SetSystemLanguage(SystemLanguage::Korean);
    StringTable::Load();
    EXPECT_EQ(StringTable::Get("option_bgm"), "배경음악");
}

// Before any table is loaded Get returns an empty text. Afterwards an id that is missing, or whose
// value is empty, comes back as "@" plus the id, so the gap shows on screen. The first of two
// equal ids wins, and extra members of an element are ignored.
TEST_F(StringTableTest, GetBeforeLoadMissingAndEmptyValues) {
    EXPECT_EQ(StringTable::Get("option_se"), "");
    StringTable::Parsing(R"([{"id":"a","value":"first"},{"id":"a","value":"second"},
                            {"id":"empty","value":""},{"id":"b","value":"B","note":"ignored"}])");
    EXPECT_EQ(StringTable::Get("a"), "first");
    EXPECT_EQ(StringTable::Get("empty"), "@empty");
    EXPECT_EQ(StringTable::Get("option_se"), "@option_se");
    EXPECT_EQ(StringTable::Get("b"), "B");
}

// Entries read before a fault are kept, and English fills in only the ids still missing. In the
// cut-off German file "hello" stays "Hallo" while "bye" becomes "Bye". Reading stops at the faulty
// element: the Spanish "bye" after the element without an id is not used. A well-formed file gets
// no English added, so "only_en" then reads "@only_en".
TEST_F(StringTableTest, MissingOrFaultyFileFallsBackToEnglish) {
    content_test::ScratchAssets assets("fallback");
    assets.Write("Data/string_en.json",
                 R"([{"id":"hello","value":"Hello"},{"id":"bye","value":"Bye"},{"id":"only_en","value":"E"}])");
    struct Case {
        const char* name;
        SystemLanguage language;
        const char* file;     // written for the language, or null for none
        const char* content;
        const char* hello;    // expected texts after loading
        const char* bye;
        const char* onlyEnglish;  // a text only the English file has
    };
    const Case cases[] = {
        {"missing file", SystemLanguage::French, nullptr, nullptr, "Hello", "Bye", "E"},
        {"well formed", SystemLanguage::German, "Data/string_de.json",
         R"([{"id":"hello","value":"Hallo"},{"id":"bye","value":"Tschüss"}])", "Hallo", "Tschüss", "@only_en"},
        {"cut off half way", SystemLanguage::German, "Data/string_de.json",
         R"([{"id":"hello","value":"Hallo"},{"id":"bye","val)", "Hallo", "Bye", "E"},
        {"element without id", SystemLanguage::Spanish, "Data/string_es.json",
         R"([{"id":"hello","value":"Hola"},{"value":"Adiós"},{"id":"bye","value":"Adiós"}])", "Hola", "Bye", "E"},
        {"not an array", SystemLanguage::Russian, "Data/string_ru.json", R"({"hello":"Привет"})", "Hello", "Bye", "E"},
        {"element not an object", SystemLanguage::Thai, "Data/string_th.json", R"([{"id":"hello","value":"สวัสดี"}, 3])",
         "สวัสดี", "Bye", "E"},
    };
    engine.resources().SetRoot(assets.dir());
    for (const auto& c : cases) {
        // Two cases write the same string_de.json with different content, so both the table and
        // the resources held from the case before are let go before the next Load.
        StringTable::Reset();
        engine.resources().UnloadUnused();
        if (c.file) assets.Write(c.file, c.content);
        engine.platform().SetSystemLanguage(c.language);
        StringTable::Load();
        EXPECT_EQ(StringTable::Get("hello"), c.hello) << c.name;
        EXPECT_EQ(StringTable::Get("bye"), c.bye) << c.name;
        EXPECT_EQ(StringTable::Get("only_en"), c.onlyEnglish) << c.name;
    }
}

// When the English file is missing too, the table does not count as loaded, so Get returns an
// empty text as before a load, not "@option_se".
TEST_F(StringTableTest, NoTableAtAllLeavesTextsEmpty) {
    content_test::ScratchAssets assets("none");
    engine.resources().SetRoot(assets.dir());
    StringTable::Load();
    EXPECT_FALSE(StringTable::IsLoaded());
    EXPECT_EQ(StringTable::Get("option_se"), "");
}

TEST_F(StringTableTest, LocalizeComponentShowsTheTableText) {
    StringTable::Parsing(R"([{"id":"option_se","value":"Sound"}])");
    eng::GameObject* label = engine.scene().CreateObject("label");
    auto* text = label->AddComponent<eng::UIText>();
    // The text id goes in as the component's constructor argument, and the UIText it fills is
    // already on the same object.
    label->AddComponent<tenfold::UILocalize>("option_se");
    // One frame is run before the text is read.
    engine.Step(1.f / 60);
    EXPECT_EQ(text->text, "Sound");
}

TEST_F(StringTableTest, ReplacementFontIsDecidedOnceByTheFirstText) {
    engine.resources().SetRoot(content_test::RealAssets());
    // An empty result means the font could not be loaded. The last check depends on this, so the
    // test holds with and without the font file.
    const bool fontInstalled = !engine.resources().LoadFont(UILocalizeFont::FONT_PATH).empty();

    engine.platform().SetSystemLanguage(SystemLanguage::Korean);
    eng::GameObject* a = engine.scene().CreateObject("a");
    auto* textA = a->AddComponent<eng::UIText>();
    textA->font = "Font/Default";
    a->AddComponent<UILocalizeFont>();
    // The decision is there as soon as the component is added; no frame has to run first.
    EXPECT_TRUE(UILocalizeFont::checkedFont());
    EXPECT_FALSE(UILocalizeFont::changedFont());
    EXPECT_EQ(textA->font, "Font/Default");

    // The decision is kept even though the language now reads differently.
    engine.platform().SetSystemLanguage(SystemLanguage::Japanese);
    eng::GameObject* b = engine.scene().CreateObject("b");
    auto* textB = b->AddComponent<eng::UIText>();
    textB->font = "Font/Default";
    b->AddComponent<UILocalizeFont>();
    EXPECT_EQ(textB->font, "Font/Default");

    // Reset drops the kept decision, so the next text decides anew, with Japanese still set.
    UILocalizeFont::Reset();
    eng::GameObject* c = engine.scene().CreateObject("c");
    auto* textC = c->AddComponent<eng::UIText>();
    textC->font = "Font/Default";
    c->AddComponent<UILocalizeFont>();
    // changedFont reports the decision, not its outcome: it is true even if the font cannot be
    // loaded and the text keeps its old one.
    EXPECT_TRUE(UILocalizeFont::changedFont());
    EXPECT_EQ(textC->font, fontInstalled ? "Font/LocalizeFont" : "Font/Default");
}

}  // namespace
