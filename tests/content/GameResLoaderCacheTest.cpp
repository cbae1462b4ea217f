/*
 * Checks how GameResLoader finds resources under the engine's asset root and what it keeps in its
 * caches. The first test runs on the real assets, where the loaded path has to equal the computed
 * one. The others use scratch folders, adding and removing files between calls to tell a cached
 * answer from a new lookup. The caches belong to the class and not to an engine, so the fixture
 * clears them around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "ContentTestSupport.h"
#include "content/GameResLoader.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

using tenfold::GameResLoader;
using tenfold::Prefab;
using tenfold::TextAsset;

class GameResLoaderCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Entries left by another test would answer for files that don't exist under this test's
        // root.
        GameResLoader::ClearCaches();
        eng::log::SetQuiet(true);
    }
    void TearDown() override {
        GameResLoader::ClearCaches();
        eng::log::SetQuiet(false);
    }
    eng::Engine engine;
};

TEST_F(GameResLoaderCacheTest, ShippedSkinsIconsAndTheirFallback) {
    engine.resources().SetRoot(content_test::RealAssets());
    EXPECT_EQ(GameResLoader::LoadBlockSkin(100), "Img/Block/St_2/Block_Bomb");
    EXPECT_EQ(GameResLoader::LoadBlockSkin(0), "Img/Block/St_2/Block_Yellow");
    EXPECT_EQ(GameResLoader::LoadBlockSkin(9), "Img/Block/St_2/Block_Yellow");
    // A missing skin would come back as the red one, so equality with the computed path shows that
    // groups 2 to 8 have skins of their own.
    for (int group = 1; group <= 8; ++group) EXPECT_EQ(GameResLoader::LoadBlockSkin(group), GameResLoader::BlockSkinPath(group));
    EXPECT_EQ(GameResLoader::LoadCollectBlockSkin(), "Img/Block/Blk_Animal_Block");
    for (int f = 1; f <= 12; ++f) {
        EXPECT_EQ(GameResLoader::LoadCollectAnimal(true, f), GameResLoader::CollectAnimalPath(true, f));
        EXPECT_EQ(GameResLoader::LoadCollectAnimal(false, f), GameResLoader::CollectAnimalPath(false, f));
    }
    for (int item = 0; item <= 2; ++item) EXPECT_EQ(GameResLoader::LoadItemIcon(item), GameResLoader::ItemIconPath(item));
    // Animals run from 1 to 12; one past the end gives an empty path and no substitute.
    EXPECT_EQ(GameResLoader::LoadCollectAnimal(true, 13), "");
}

TEST_F(GameResLoaderCacheTest, FoundSpritesAreLoadedOnceMissingOnesAreRetried) {
    content_test::ScratchAssets assets("sprites");
    engine.resources().SetRoot(assets.dir());
    // An empty svg element is enough here, since the checks only concern which path is found.
    assets.Write("Img/Block/St_2/Block_Red.svg", "<svg/>");

    // A group without its own skin falls back to red; the missing skin is not cached.
    EXPECT_EQ(GameResLoader::LoadBlockSkin(2), "Img/Block/St_2/Block_Red");
    EXPECT_FALSE(GameResLoader::IsSpriteCached("Img/Block/St_2/Block_Blue"));
    EXPECT_TRUE(GameResLoader::IsSpriteCached("Img/Block/St_2/Block_Red"));

    // Once the blue skin appears it is found on the next call.
    assets.Write("Img/Block/St_2/Block_Blue.svg", "<svg/>");
    EXPECT_EQ(GameResLoader::LoadBlockSkin(2), "Img/Block/St_2/Block_Blue");

    // A cached sprite is not looked up again: removing its file changes nothing.
    assets.Remove("Img/Block/St_2/Block_Red.svg");
    // Red is group 1's own skin, and its file is gone by now, so this answer can only come from
    // the cache.
    EXPECT_EQ(GameResLoader::LoadBlockSkin(1), "Img/Block/St_2/Block_Red");

    // Neither the skin nor red: none.
    GameResLoader::ClearCaches();
    // Only the blue file is left at this point, and it is not used as a substitute: red is the one
    // fallback.
    EXPECT_EQ(GameResLoader::LoadBlockSkin(1), "");
}

TEST_F(GameResLoaderCacheTest, TemplatesAndTextsThroughTheObjectCache) {
    // Counts how often the template is run. It ends at 2 after two successful loads and two
    // Instantiate calls, so loading builds nothing and each instance is built anew.
    int built = 0;
    engine.resources().RegisterTemplate("Effect/DustDirtyPoofSoft", [&](eng::Scene& scene, eng::GameObject* parent) {
        ++built;
        return scene.CreateObject("Poof", parent);
    });
    EXPECT_EQ(GameResLoader::LoadEffect("Missing"), nullptr);
    EXPECT_FALSE(GameResLoader::IsResCached("Effect/Missing"));

    const Prefab* poof = GameResLoader::LoadEffect("DustDirtyPoofSoft");
    ASSERT_NE(poof, nullptr);
    EXPECT_EQ(GameResLoader::LoadEffect("DustDirtyPoofSoft"), poof);  // the cached one
    eng::GameObject* a = poof->Instantiate();
    eng::GameObject* b = poof->Instantiate(a);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(built, 2);

    // Asking for a cached path as another kind of resource gives none.
    EXPECT_EQ(GameResLoader::LoadRes<TextAsset>("Effect/DustDirtyPoofSoft"), nullptr);

    content_test::ScratchAssets assets("texts");
    // The root changes while the caches stay filled; the text is still found because its path has
    // not been asked for before.
    engine.resources().SetRoot(assets.dir());
    assets.Write("Data/note.txt", "hello");
    const TextAsset* note = GameResLoader::LoadRes<TextAsset>("Data/note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text, "hello");
    // The path is cached as a text by now, so asking for a Prefab gives null and not a pointer of
    // the wrong type.
    EXPECT_EQ(GameResLoader::LoadRes<Prefab>("Data/note"), nullptr);
}

}  // namespace
