/*
 * Runs the resource loader against real files in a temporary assets folder, covering path checks,
 * lookup by extension, text caching, object templates and the choice of the default folder. The
 * fixture points its engine at the fresh folder, gathers log lines other than Info, and deletes
 * the folder afterwards. Tests write their files and then load them. Since a loaded text is
 * cached, whether a file is written before or after the first load decides what later loads
 * return.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"

namespace {

namespace fs = std::filesystem;
using eng::Engine;
using eng::GameObject;
using eng::Resources;

// An engine whose assets folder is a fresh temporary one, and a record of warning lines.
class ResourcesTest : public ::testing::Test {
protected:
    // Each test gets a folder of its own, so files left by one cannot satisfy another. The pointer
    // from mkdtemp leads into pattern, and root_ takes a copy before that string goes away.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tenfold-assets-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        engine_.resources().SetRoot(root_);
        eng::log::SetSink([this](eng::LogLevel level, std::string_view line) {
            if (level != eng::LogLevel::Info) warnings_.emplace_back(line);
        });
    }
    // The sink goes first because it captures the fixture. Members die in reverse order, warnings_
    // before engine_, so a line logged while the engine shuts down would otherwise reach a dead
    // vector. The error code form of remove_all keeps a failed cleanup from throwing.
    void TearDown() override {
        eng::log::SetSink(nullptr);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Missing folders are created and an existing file is replaced, so a second call for the same
    // path changes its content. The stream closes at the end of the statement, and the file can be
    // read at once.
    void Write(const std::string& relative, const std::string& content) {
        const fs::path file = root_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    }
    Resources& resources() { return engine_.resources(); }

    Engine engine_;
    fs::path root_;
    std::vector<std::string> warnings_;
};

// Two dots are refused only as a whole path component, so Data/file..name passes. Data/.. fails
// even though it would lead no higher than the assets folder itself.
TEST(ResourcesPathTest, ValidationKeepsPathsInsideTheAssetsFolder) {
    // The last entry gives its length of 8, because a plain literal would end at the null byte and
    // test Data/a instead.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Data/block_pattern", true},
        {"Img/Block/Blk_1", true},
        {"Sound/Click", true},
        {"Data/file..name", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../secret", false},
        {"Data/../../secret", false},
        {"Data/..", false},
        {"Data\\block_pattern", false},
        {std::string("Data/a\0b", 8), false},
    };
    for (const auto& [path, valid] : cases) {
        EXPECT_EQ(Resources::IsValidPath(path), valid) << path;
    }
}

// The text of the path decides, not the place it leads to: sub/../inside names a file that exists
// under the root, and it is refused all the same.
TEST_F(ResourcesTest, RefusedPathsLoadNothingAndAreLogged) {
    Write("inside.txt", "in");
    fs::create_directories(root_ / "sub");
    Write("sub/../inside.txt", "in");
    for (const std::string path : {"../inside", "/etc/hostname", "sub/../inside", "a\\b"}) {
        // Cleared for each path, so that the check below cannot be met by a line logged for an
        // earlier one.
        warnings_.clear();
        EXPECT_FALSE(resources().LoadText(path).has_value()) << path;
        EXPECT_FALSE(resources().Exists(path)) << path;
        EXPECT_FALSE(warnings_.empty()) << path;
    }
}

// The first match wins: Data/a exists with both extensions and gives the json content.
TEST_F(ResourcesTest, TextTriesJsonThenTxtThenTheBarePath) {
    Write("Data/a.json", "json");
    Write("Data/a.txt", "txt");
    Write("Data/b.txt", "txt");
    Write("Data/c", "bare");
    fs::create_directories(root_ / "Data/dir");
    EXPECT_EQ(resources().LoadText("Data/a"), "json");
    EXPECT_EQ(resources().LoadText("Data/b"), "txt");
    EXPECT_EQ(resources().LoadText("Data/c"), "bare");
    EXPECT_EQ(resources().LoadText("Data/dir"), std::nullopt);  // a folder is not a text
    EXPECT_EQ(resources().LoadText("Data/none"), std::nullopt);
}

// The text is kept under its path and the file is not read again, so the rewrite stays unseen
// until the cache is emptied.
TEST_F(ResourcesTest, TextsAreLoadedOnceUntilUnloaded) {
    Write("Data/table.json", "[1]");
    EXPECT_EQ(resources().LoadText("Data/table"), "[1]");
    Write("Data/table.json", "[2]");
    EXPECT_EQ(resources().LoadText("Data/table"), "[1]");
    EXPECT_EQ(resources().cachedTextCount(), 1u);
    resources().UnloadUnused();
    EXPECT_EQ(resources().cachedTextCount(), 0u);
    EXPECT_EQ(resources().LoadText("Data/table"), "[2]");
}

// Only texts that were found enter the cache. If misses were kept as well, a file that appears
// later would stay unknown until the next unload.
TEST_F(ResourcesTest, MissingTextIsLookedForAgain) {
    EXPECT_EQ(resources().LoadText("Data/late"), std::nullopt);
    EXPECT_EQ(resources().cachedTextCount(), 0u);
    Write("Data/late.txt", "here now");
    EXPECT_EQ(resources().LoadText("Data/late"), "here now");
}

// The kind sets which extensions are tried and in what order. Blk_1 exists as svg and png, and the
// sprite lookup takes the svg. The sound lookup finds nothing under that name, while Exists
// accepts images and sounds alike.
TEST_F(ResourcesTest, FilesResolveByKindInOrder) {
    Write("Img/Blk_1.svg", "<svg/>");
    Write("Img/Blk_1.png", "png");
    Write("Img/Blk_2.png", "png");
    Write("Sound/Click.ogg", "ogg");
    EXPECT_EQ(resources().ResolveSprite("Img/Blk_1"), root_ / "Img/Blk_1.svg");
    EXPECT_EQ(resources().ResolveSprite("Img/Blk_2"), root_ / "Img/Blk_2.png");
    EXPECT_EQ(resources().ResolveSound("Sound/Click"), root_ / "Sound/Click.ogg");
    EXPECT_EQ(resources().ResolveFile("Img/Blk_2", {"svg", "png"}), root_ / "Img/Blk_2.png");
    EXPECT_EQ(resources().ResolveSprite("Img/Blk_3"), std::nullopt);
    EXPECT_EQ(resources().ResolveSound("Img/Blk_1"), std::nullopt);
    EXPECT_TRUE(resources().Exists("Img/Blk_1"));
    EXPECT_TRUE(resources().Exists("Sound/Click"));
    EXPECT_FALSE(resources().Exists("Sound/None"));
}

TEST_F(ResourcesTest, RootChangeDropsTextsOfTheOldFolder) {
    Write("Data/x.txt", "old");
    EXPECT_EQ(resources().LoadText("Data/x"), "old");
    // The new root lies inside the old one, so TearDown removes both.
    const fs::path other = root_ / "other";
    Write("other/Data/x.txt", "new");
    // Both folders use the same relative path, so the cached text has to go with the old root, or
    // the next load would still return it.
    resources().SetRoot(other);
    EXPECT_EQ(resources().root(), other);
    EXPECT_EQ(resources().LoadText("Data/x"), "new");
}

// Instantiate runs the builder anew on each call, so two calls give two separate trees and built
// reaches 2. The builder receives the caller's parent, null if none was given, and attaches its
// root there itself.
TEST_F(ResourcesTest, TemplatesBuildFreshObjectsUnderTheirParent) {
    int built = 0;
    resources().RegisterTemplate("Prefab/Item", [&](eng::Scene& scene, GameObject* parent) {
        ++built;
        GameObject* root = scene.CreateObject("Item", parent);
        scene.CreateObject("Icon", root);
        // The root is returned and not the icon made last, because this pointer is what
        // Instantiate hands to its caller.
        return root;
    });
    EXPECT_TRUE(resources().HasTemplate("Prefab/Item"));

    GameObject* holder = engine_.scene().CreateObject("Holder");
    GameObject* a = resources().Instantiate("Prefab/Item", holder);
    GameObject* b = resources().Instantiate("Prefab/Item");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(a->parent(), holder);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_NE(a->Find("Icon"), nullptr);

    // Re-registering replaces the builder.
    resources().RegisterTemplate("Prefab/Item", [](eng::Scene& scene, GameObject* parent) {
        return scene.CreateObject("Other", parent);
    });
    EXPECT_EQ(resources().Instantiate("Prefab/Item")->name(), "Other");
}

TEST_F(ResourcesTest, UnknownOrInvalidTemplatesGiveNullWithALogLine) {
    EXPECT_EQ(resources().Instantiate("Prefab/Missing"), nullptr);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("Prefab/Missing"), std::string::npos);

    // Registration itself turns down an invalid path and a null builder, so HasTemplate stays
    // false for both.
    resources().RegisterTemplate("../Prefab/Evil", [](eng::Scene& scene, GameObject* parent) {
        return scene.CreateObject("Evil", parent);
    });
    resources().RegisterTemplate("Prefab/Empty", nullptr);
    EXPECT_FALSE(resources().HasTemplate("../Prefab/Evil"));
    EXPECT_FALSE(resources().HasTemplate("Prefab/Empty"));
    // None of the calls above left an object in the scene.
    EXPECT_EQ(engine_.scene().ObjectCount(), 0u);
}

// The variable counts only if it names an existing folder.
TEST(ResourcesRootTest, EnvironmentChoosesTheAssetsFolderWhenItExists) {
    const char* old = std::getenv("TENFOLD_ASSETS");
    // The value is copied because setenv may invalidate the pointer that getenv returned. It is
    // put back at the end, since the environment is shared by the whole process.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;

    const fs::path dir = fs::temp_directory_path();
    setenv("TENFOLD_ASSETS", dir.c_str(), 1);
    EXPECT_EQ(Resources::DefaultRoot(), dir);
    // Not a folder: ignored, and the source tree's assets are used (through the build tree's
    // share/tenfold beside the test program, or the source folder the tests run in).
    setenv("TENFOLD_ASSETS", "/no/such/folder", 1);
    // Both paths may spell the same folder differently, so they are compared by what they lead to
    // on disk.
    EXPECT_TRUE(fs::equivalent(Resources::DefaultRoot(), fs::path(TENFOLD_TEST_ASSETS)));
    unsetenv("TENFOLD_ASSETS");
    EXPECT_TRUE(fs::equivalent(Resources::DefaultRoot(), fs::path(TENFOLD_TEST_ASSETS)));

    if (saved) {
        setenv("TENFOLD_ASSETS", saved->c_str(), 1);
    }
}

}  // namespace
