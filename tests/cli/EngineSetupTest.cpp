#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/EngineSetup.h"
#include "cli/Options.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"

namespace {

namespace fs = std::filesystem;
using Outcome = eng::SqlitePreferenceStore::OpenOutcome;

TEST(EngineSetupTest, EngineUsesTheChosenFoldersLanguageAndAStoreThatPersists) {
    std::string pattern = (fs::temp_directory_path() / "tenfold-setup-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;

    tenfold::cli::Options options;
    options.dataDir = dir / "data";
    options.lang = "jp";
    options.assetsDir = dir / "assets";
    fs::create_directories(options.assetsDir);
    {
        eng::Engine engine;
        const auto result = tenfold::cli::ConfigureEngine(options, engine);
        EXPECT_EQ(result.outcome, Outcome::Created);
        EXPECT_EQ(result.path, dir / "data" / "prefs.db");
        EXPECT_EQ(engine.platform().dataDir(), dir / "data");
        EXPECT_EQ(engine.platform().systemLanguage(), eng::SystemLanguage::Japanese);
        EXPECT_EQ(engine.resources().root(), dir / "assets");
        EXPECT_TRUE(engine.prefs().IsPersistent());
        engine.prefs().SetInt("user.level", 6);
    }
    {
        eng::Engine engine;
        EXPECT_EQ(tenfold::cli::ConfigureEngine(options, engine).outcome, Outcome::Opened);
        EXPECT_EQ(engine.prefs().GetInt("user.level"), 6);
    }
    fs::remove_all(dir);
}

}  // namespace
