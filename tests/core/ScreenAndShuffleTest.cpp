// The two small helpers the board lays itself out and shuffles with.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "core/ScreenUtil.h"
#include "core/ShuffleArray.h"

namespace tenfold {
namespace {

// Empty and one-element arrays must come through unchanged.
TEST(ShuffleArrayTest, ShufflesInPlaceKeepingTheElements) {
    std::vector<int> none;
    ShuffleArray::Shuffle(none);
    EXPECT_TRUE(none.empty());
    std::vector<int> one{7};
    ShuffleArray::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});

    // The fixed seed makes the order repeatable, so the check that it changed cannot fail by
    // chance. Sorting afterwards shows that no element was lost or doubled.
    eng::Random::Seed(3);
    std::vector<int> values(20);
    for (int i = 0; i < 20; ++i) values[i] = i;
    auto shuffled = values;
    ShuffleArray::Shuffle(shuffled);
    EXPECT_NE(shuffled, values);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, values);
}

TEST(ScreenUtilTest, TheSceneComponentSetsTheSharedWidth) {
    ScreenUtil::ResetShared();
    EXPECT_FLOAT_EQ(ScreenUtil::SAFE_X(), 4.6f);
    EXPECT_EQ(ScreenUtil::size(), eng::Vec2(4.6f, 10.f));
    EXPECT_EQ(ScreenUtil::safeSize(), eng::Vec2(4.6f, 10.f));
    eng::Engine engine;
    eng::GameObject* go = engine.scene().CreateObject("ScreenUtil");
    // The object is inactive while the component is added, so safeX can be set first; activating
    // it then puts 5 into the shared width.
    go->SetActive(false);
    go->AddComponent<ScreenUtil>()->safeX = 5.f;
    go->SetActive(true);
    EXPECT_FLOAT_EQ(ScreenUtil::GetSafeX(), 5.f);
    EXPECT_EQ(ScreenUtil::size(), eng::Vec2(5.f, 10.f));
    // The width is static, so the default of 4.6 is put back for later tests.
    ScreenUtil::ResetShared();
}

}  // namespace
}  // namespace tenfold
