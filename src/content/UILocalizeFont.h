// Swaps the font of its object's UI text element for the wide-coverage font ("Font/LocalizeFont",
// CJK and Thai faces) on devices whose language needs it. The first one to wake decides for all.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Platform.h"

namespace tenfold {

class UILocalizeFont : public eng::Component {
public:
    static constexpr const char* FONT_PATH = "Font/LocalizeFont";

    // Whether the device's language reads its texts in the replacement font.
    static bool CheckLocalizeFont();
    static bool CheckLocalizeFont(eng::SystemLanguage language);

    static bool checkedFont() { return state().checked; }
    static bool changedFont() { return state().changed; }
    // The replacement font's path when it was found, else empty.
    static const std::string& font() { return state().font; }
    // Forgets the decision (tests).
    static void Reset() { state() = {}; }

protected:
    void Awake() override;

private:
    struct State {
        bool checked = false;
        bool changed = false;
        std::string font;
    };
    static State& state();
};

}  // namespace tenfold
