#include "cli/EngineSetup.h"

#include <memory>

#include "cli/Options.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Resources.h"

namespace tenfold::cli {

eng::SqlitePreferenceStore::OpenResult ConfigureEngine(const Options& options, eng::Engine& engine) {
    auto& platform = engine.platform();
    if (!options.dataDir.empty()) platform.SetDataDir(options.dataDir);
    if (!options.lang.empty()) platform.SetLanguageOverride(options.lang);
    if (!options.assetsDir.empty()) engine.resources().SetRoot(options.assetsDir);

    auto store = std::make_unique<eng::SqlitePreferenceStore>();
    auto result = store->Open(platform.dataDir() / "prefs.db");
    engine.SetPreferenceStore(std::move(store));
    // Going to the background may be the last moment the process gets: fold the write-ahead
    // log into the main file (and write again anything that failed) while it still runs.
    platform.onFocusChanged.Subscribe([&engine](bool focused) {
        if (!focused) engine.prefs().Save();
    });
    return result;
}

}  // namespace tenfold::cli
