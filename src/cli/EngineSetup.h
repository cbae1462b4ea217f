// Points an engine at what the command line chose: the data directory, the language, the
// assets folder, and the preference store in "<data dir>/prefs.db". Every front end (window,
// driver, simulation) calls it on its engine before the game starts.
#pragma once

#include "engine/SqlitePreferenceStore.h"

namespace eng {
class Engine;
}

namespace tenfold::cli {

struct Options;

// Returns what opening the preference store did; a store that cannot be saved has already
// said so in the log, and its statusMessage() is for the player (the screens read it as engine.prefs().statusMessage()).
// The store is saved (checkpointed) whenever the engine loses focus.
eng::SqlitePreferenceStore::OpenResult ConfigureEngine(const Options& options, eng::Engine& engine);

}  // namespace tenfold::cli
