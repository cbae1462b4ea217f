// System fonts come from fontconfig; the game's setup installs fonts-noto-core,
// fonts-noto-cjk and fonts-dejavu-core, which these tests expect.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Fonts.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

namespace fs = std::filesystem;
using eng::FontFace;
using eng::Fonts;

// The style may be left out, and the family name matches whatever its case.
TEST(ResourcesFontsTest, FindsInstalledFamiliesOnly) {
    const auto dejavu = Fonts::FindFontFile("DejaVu Sans", "Book");
    ASSERT_TRUE(dejavu.has_value());
    EXPECT_EQ(dejavu->family, "DejaVu Sans");
    EXPECT_TRUE(fs::is_regular_file(dejavu->path)) << dejavu->path;

    const auto anyCase = Fonts::FindFontFile("dejavu sans");
    ASSERT_TRUE(anyCase.has_value());
    EXPECT_EQ(anyCase->path.empty(), false);

    // fontconfig would substitute some other font; that does not count as found.
    EXPECT_FALSE(Fonts::FindFontFile("No Such Family Tenfold").has_value());
    EXPECT_FALSE(Fonts::FindFontFile("").has_value());
}

// A path alone does not identify a face in a collection, so whoever opens the font needs the index
// as well.
TEST(ResourcesFontsTest, CollectionFacesCarryTheirIndex) {
    const auto sc = Fonts::FindFontFile("Noto Sans CJK SC");
    const auto jp = Fonts::FindFontFile("Noto Sans CJK JP");
    ASSERT_TRUE(sc.has_value());
    ASSERT_TRUE(jp.has_value());
    EXPECT_EQ(fs::path(sc->path).extension(), ".ttc");
    EXPECT_EQ(sc->path, jp->path);        // one collection file ...
    EXPECT_NE(sc->index, jp->index);      // ... with a face per region
}

// The order of the faces is part of the result, with the preferred one in front. The default chain
// is checked at its two ends and the localized one in full, so a machine that lacks one of these
// families fails here.
TEST(ResourcesFontsTest, LogicalFontsGiveFallbackChains) {
    const std::vector<FontFace> defaults = Fonts::Resolve("Font/Default");
    ASSERT_FALSE(defaults.empty());
    EXPECT_EQ(defaults.front().family, "Noto Sans");
    EXPECT_EQ(defaults.back().family, "DejaVu Sans");

    const std::vector<FontFace> localized = Fonts::Resolve("Font/LocalizeFont");
    std::vector<std::string> families;
    for (const auto& face : localized) families.push_back(face.family);
    EXPECT_EQ(families, (std::vector<std::string>{"Noto Sans CJK SC", "Noto Sans CJK JP", "Noto Sans CJK KR",
                                                  "Noto Sans CJK TC", "Noto Sans Thai"}));
    EXPECT_EQ(Fonts::Resolve("Font/LocalizeFont"), localized);  // same answer from the cache
}

TEST(ResourcesFontsTest, UnknownFontIsEmptyWithALogLine) {
    std::vector<std::string> warnings;
    // The sink refers to a local vector, so it has to be removed again before the test returns.
    eng::log::SetSink([&](eng::LogLevel level, std::string_view line) {
        if (level != eng::LogLevel::Info) warnings.emplace_back(line);
    });
    EXPECT_TRUE(Fonts::Resolve("Font/Nothing").empty());
    eng::Engine engine;
    EXPECT_TRUE(engine.resources().LoadFont("Font/Nothing").empty());
    eng::log::SetSink(nullptr);
    // One line for each of the two requests: asking again for the same unknown name is not silent.
    EXPECT_EQ(warnings.size(), 2u);
}

// A file in the assets folder under the logical name replaces the whole system chain, which leaves
// a single face. A name without such a file still goes to the system.
TEST(ResourcesFontsTest, FontShippedInTheAssetsWinsOverTheSystems) {
    std::string pattern = (fs::temp_directory_path() / "tenfold-fonts-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X characters, so it needs a writable buffer
    // instead of a literal.
    const fs::path root = mkdtemp(pattern.data());
    fs::create_directories(root / "Font");
    // These bytes are no font, and LoadFont accepts them: it locates the file without parsing it.
    // The temporary stream closes at the end of the statement, so the content is written out
    // before the lookup.
    std::ofstream(root / "Font/Default.ttf") << "font bytes";

    eng::Engine engine;
    engine.resources().SetRoot(root);
    const auto faces = engine.resources().LoadFont("Font/Default");
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].path, (root / "Font/Default.ttf").string());
    EXPECT_FALSE(engine.resources().LoadFont("Font/LocalizeFont").empty());  // from the system
    fs::remove_all(root);
}

}  // namespace
