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
    return result;
}

}  // namespace tenfold::cli
