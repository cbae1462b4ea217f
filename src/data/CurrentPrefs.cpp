/*
 * Hands out the running engine's store, or one static in-memory store whose values outlast the
 * call.
 */
#include "data/CurrentPrefs.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace tenfold {

eng::PreferenceStore& CurrentPrefs() {
    if (eng::Engine* engine = eng::Engine::Current()) return engine->prefs();
    static eng::MemoryPreferenceStore fallback;
    static bool warned = false;
    // Limits the error line to the first use without an engine.
    if (!warned) {
        warned = true;
        eng::log::Error("Preferences used without a running engine; keeping them in memory only");
    }
    return fallback;
}

}  // namespace tenfold
