/*
 * Separates a decision made once per process from an assignment made per object. The first Awake
 * checks the language, tries to load the font and stores the outcome in the static state; later
 * ones read that state and set the font on their own text element. Reset makes the next Awake
 * decide again.
 */
#include "content/UILocalizeFont.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/UI.h"

namespace tenfold {

UILocalizeFont::State& UILocalizeFont::state() {
    static State s;
    return s;
}

bool UILocalizeFont::CheckLocalizeFont(eng::SystemLanguage language) {
    using L = eng::SystemLanguage;
    switch (language) {
        case L::Chinese:
        case L::ChineseSimplified:
        case L::ChineseTraditional:
        case L::German:
        case L::Spanish:
        case L::French:
        case L::Indonesian:
        case L::Japanese:
        case L::Portuguese:
        case L::Russian:
        case L::Thai:
        case L::Turkish:
        case L::Vietnamese: return true;
        default: return false;  // Korean, English and the languages read in English
    }
}

bool UILocalizeFont::CheckLocalizeFont() {
    eng::Engine* engine = eng::Engine::Current();
    return CheckLocalizeFont(engine ? engine->platform().systemLanguage() : eng::Platform::DetectLanguage());
}

void UILocalizeFont::Awake() {
    State& s = state();
    if (!s.checked) {
        // Set before the load attempt, so a missing font is looked for and logged once, not by
        // every component.
        s.checked = true;
        s.changed = CheckLocalizeFont();
        if (s.changed) {
            if (!engine().resources().LoadFont(FONT_PATH).empty())
                s.font = FONT_PATH;
            else
                eng::log::Info(std::string("UILocalizeFont: ") + FONT_PATH + " not found, keeping the default font");
        }
    }
    // changed tells only that the language wants the font; font stays empty when loading failed.
    if (!s.changed || s.font.empty()) return;
    if (auto* text = gameObject()->GetComponent<eng::UIText>()) text->font = s.font;
}

}  // namespace tenfold
