// Platform::Launch in the browser: a page starts no programs. What the game launches is the
// system's opener for a URL (OpenURL: {"xdg-open", url}); here that URL opens in a new tab.
#include <emscripten.h>

#include "engine/Log.h"
#include "engine/Platform.h"

namespace eng {

namespace {

EM_JS(int, tenfold_open_tab, (const char* url), {
    const opened = window.open(UTF8ToString(url), "_blank", "noopener");
    return opened === null ? 0 : 1;
});

}  // namespace

bool Platform::Launch(const std::vector<std::string>& argv) {
    if (argv.size() == 2 && argv[0] == "xdg-open") {
        // noopener makes window.open answer null even when the tab opened.
        tenfold_open_tab(argv[1].c_str());
        return true;
    }
    log::Warning("Platform: the browser cannot start " + (argv.empty() ? std::string("a program") : argv[0]));
    return false;
}

}  // namespace eng
