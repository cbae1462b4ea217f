/*
 * Pins the resource paths that GameResLoader computes from group, animal and item numbers. No
 * engine or asset root is set up, so these checks cover the naming alone and not whether a file
 * exists. The expected strings are spelled out because the cache tests compare loaded paths with
 * these same functions and would not notice a wrong name.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/GameResLoader.h"

namespace {

using tenfold::GameResLoader;

struct SkinCase {
    int group;
    const char* path;
};

TEST(GameResLoaderPathTest, BlockSkinPathByColourGroup) {
    // Besides 1 to 8 and the bomb at 100, every group tried gives yellow: 9, and also 0, -3 and
    // 101, which lie outside the range.
    const SkinCase cases[] = {
        {1, "Img/Block/St_2/Block_Red"},        {2, "Img/Block/St_2/Block_Blue"},
        {3, "Img/Block/St_2/Block_LightGreen"}, {4, "Img/Block/St_2/Block_Orange"},
        {5, "Img/Block/St_2/Block_Pink"},       {6, "Img/Block/St_2/Block_Purple"},
        {7, "Img/Block/St_2/Block_Navy"},       {8, "Img/Block/St_2/Block_Green"},
        {9, "Img/Block/St_2/Block_Yellow"},     {100, "Img/Block/St_2/Block_Bomb"},
        {0, "Img/Block/St_2/Block_Yellow"},     {-3, "Img/Block/St_2/Block_Yellow"},
        {101, "Img/Block/St_2/Block_Yellow"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameResLoader::BlockSkinPath(c.group), c.path) << "group " << c.group;
}

TEST(GameResLoaderPathTest, AnimalItemAndTemplatePaths) {
    EXPECT_EQ(GameResLoader::CollectBlockSkinPath(), "Img/Block/Blk_Animal_Block");
    EXPECT_EQ(GameResLoader::CollectAnimalPath(true, 1), "Img/Collect/AnimalAble_Ico_1");
    // The flag picks between the Able and Disable pictures; the number is appended without
    // padding.
    EXPECT_EQ(GameResLoader::CollectAnimalPath(false, 12), "Img/Collect/AnimalDisable_Ico_12");
    EXPECT_EQ(GameResLoader::ItemPrefabPath(0), "Prefab/Item_Regen");
    EXPECT_EQ(GameResLoader::ItemPrefabPath(1), "Prefab/Item_Rotate");
    EXPECT_EQ(GameResLoader::ItemPrefabPath(2), "Prefab/Item_Spare");
    // An item number past the last one gets the same prefab as item 2 instead of an empty path.
    EXPECT_EQ(GameResLoader::ItemPrefabPath(7), "Prefab/Item_Spare");
    EXPECT_EQ(GameResLoader::ItemIconPath(1), "Img/Item/Item_Rotate");
    EXPECT_EQ(GameResLoader::EffectPath("DustDirtyPoofSoft"), "Effect/DustDirtyPoofSoft");
    EXPECT_EQ(GameResLoader::BombFeatureBlockEffectPath(), "Effect/BombFeatureBlockEffect");
    EXPECT_EQ(GameResLoader::ScoreTextPath(), "Prefab/Score_BM_Text");
}

}  // namespace
