// The preference store of the running engine, for the game's convenience entry points
// (code that can be handed a store explicitly takes one instead).
#pragma once

#include "engine/PreferenceStore.h"

namespace tenfold {

// The store of eng::Engine::Current(). Without a live engine: an in-memory store for the
// rest of the process, with an error line in the log (nothing then persists).
eng::PreferenceStore& CurrentPrefs();

}  // namespace tenfold
