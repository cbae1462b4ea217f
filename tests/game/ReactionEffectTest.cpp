// The clear banner, the goal banner and the flying item icons, on their own.
#include "SessionFixture.h"

#include "content/StringTable.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "game/EffectTemplates.h"
#include "game/GameReactionEffect.h"
#include "game/GetRewardItemEffect.h"
#include "game/GoalReactionEffect.h"

namespace tenfold::testing {
namespace {

class ReactionEffectTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        StartGame();
        // Owned by the session, so the pointer is good only while that session lives.
        reaction = session->reactionEffect;
    }
    GameReactionEffect* reaction = nullptr;
};

TEST_F(ReactionEffectTest, ClearBannerPictureByLineCount) {
    struct Row { int lines; int picture; };
    // The picture index is the line count less two, capped at 3: 3 lines give 1, 5 give 3, and 7
    // would give 5 but stay at 3.
    for (const Row& r : std::vector<Row>{{2, 0}, {3, 1}, {4, 2}, {5, 3}, {7, 3}}) {
        reaction->Execute(r.lines);
        EXPECT_EQ(reaction->lineClearSprite->sprite, reaction->img[static_cast<size_t>(r.picture)]) << r.lines;
    }
}

TEST_F(ReactionEffectTest, BannersCarryTheirWordsFromTheStringTable) {
    // The table is shared beyond this test, so it is emptied before and after; otherwise these
    // words would reach other tests.
    StringTable::Reset();
    StringTable::Parsing(R"([{"id": "ingame_lines_2", "value": "Double!"}, {"id": "ingame_lines_5", "value": "Wow!"},
                             {"id": "ingame_level_up", "value": "Level up!"}, {"id": "ingame_new_animal", "value": "Pal!"}])");
    ASSERT_NE(reaction->lineClearWord, nullptr);
    reaction->Execute(2);
    EXPECT_EQ(reaction->lineClearWord->text, "Double!");
    // Six lines have no entry of their own and use the word for five, the highest count.
    reaction->Execute(6);
    EXPECT_EQ(reaction->lineClearWord->text, "Wow!");
    // The word fades out with its ribbon and is whole again on the next banner.
    engine.Advance(GameReactionEffect::FADE_START + GameReactionEffect::FADE_TIME + 0.05f, kFrame);
    EXPECT_LT(reaction->lineClearWord->color.a, 0.05f);
    reaction->Execute(2);
    EXPECT_FLOAT_EQ(reaction->lineClearWord->color.a, 1.f);

    GoalReactionEffect* goal = reaction->goalReaction;
    ASSERT_NE(goal->word, nullptr);
    reaction->ShowGoalReaction(GoalReactionEffect::ReactionType::LevelUp, nullptr);
    EXPECT_EQ(goal->word->text, "Level up!");
    reaction->ShowNewAnimalReaction(CollectFeatureType::Feature2, nullptr);
    EXPECT_EQ(goal->word->text, "Pal!");
    StringTable::Reset();
}

TEST_F(ReactionEffectTest, ClearBannerRunsAboutTwoSecondsAndRestartsOnANewOne) {
    reaction->Execute(2);
    EXPECT_TRUE(reaction->goLineClear->activeSelf());
    engine.Advance(0.5f, kFrame);
    // Restarts the clock at 0.5 s. After 1.8 s more the first banner would be 2.3 s old and gone,
    // yet the banner still shows; it is hidden by 2.0 s after the second call.
    reaction->Execute(3);
    engine.Advance(1.8f, kFrame);
    EXPECT_TRUE(reaction->goLineClear->activeSelf());  // the second one runs its full time
    engine.Advance(0.2f, kFrame);
    EXPECT_FALSE(reaction->goLineClear->activeSelf());
}

TEST_F(ReactionEffectTest, GoalBannerCallbacks) {
    int a = 0, b = 0;
    reaction->ShowGoalReaction(GoalReactionEffect::ReactionType::LevelUp, [&] { ++a; });
    engine.Advance(1.f, kFrame);
    // Replaces the level-up banner one second in. The first callback is dropped, not run early or
    // late, so a stays 0 while b is called once, between 0.1 s before and 0.1 s after the clip's
    // end.
    reaction->ShowNewAnimalReaction(CollectFeatureType::Feature3, [&] { ++b; });
    GoalReactionEffect* goal = reaction->goalReaction;
    EXPECT_TRUE(goal->sprAnimal->gameObject()->activeSelf());
    engine.Advance(GoalReactionEffect::CLIP_DURATION - 0.1f, kFrame);
    EXPECT_EQ(b, 0);
    engine.Advance(0.2f, kFrame);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    // Hidden one second after its end.
    engine.Advance(1.f, kFrame);
    EXPECT_FALSE(goal->gameObject()->activeSelf());

    // Passing no callback must also clear the previous one: b is still 1 after this banner has run
    // out. The animal picture from the banner before has to be hidden again too.
    reaction->ShowGoalReaction(GoalReactionEffect::ReactionType::BestScore, nullptr);
    EXPECT_FALSE(goal->sprAnimal->gameObject()->activeSelf());
    engine.Advance(GoalReactionEffect::CLIP_DURATION + 1.2f, kFrame);
    EXPECT_EQ(b, 1);
}

TEST_F(ReactionEffectTest, FlyingIconsLandOneByOne) {
    // A scale of 0 means no scale was chosen, and the icons keep their own size.
    for (float scale : {0.3f, 0.f}) {
        GetRewardItemEffect* effect = GetRewardItemEffect::CreateInstance(engine);
        ASSERT_NE(effect, nullptr);
        eng::GameObject* dest = engine.scene().CreateObject("Dest");
        dest->SetPosition({1.f, -3.f, 0.f});
        int moved = 0, finished = 0, started = 0;
        std::vector<float> scales;
        effect->SetSource(eng::Vec3{0.f, 0.f, 0.f})->SetDest(dest)->SetItem(ItemType::Rotate, 3)->SetScale(scale)->SetDelayBeforeMove(0.25f);
        effect->onStartTarget = [&] { ++started; };
        effect->onMovedTarget = [&] { ++moved; };
        effect->onFinish = [&] { ++finished; };
        // The effect removes its object when it is done. The reference notices that, where a plain
        // pointer would be left dangling and could not be tested.
        eng::Ref<eng::GameObject> object(effect->gameObject());
        effect->Execute();
        // One second in all, with the 0.25 s delay included: long enough for the three icons to
        // have started, while the object still exists.
        engine.Advance(0.25f + 0.15f + 0.4f + 0.2f, kFrame);
        ASSERT_TRUE(object);
        // Read now and judged at the end, because the children are gone once the effect has
        // finished.
        for (const auto& child : object->children()) scales.push_back(child->localScale().x);
        EXPECT_EQ(started, 3);
        engine.Advance(3.f, kFrame);
        EXPECT_EQ(moved, 3);
        // Each icon reports its own start and landing, but the finish is reported once for the
        // whole group.
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(object);
        // Popped to the given scale, or to the item's own (1) with scale 0.
        ASSERT_FALSE(scales.empty());
        EXPECT_NEAR(scales.back(), scale == 0.f ? 1.f : scale, 0.05f) << scale;
    }
}

}  // namespace
}  // namespace tenfold::testing
