/*
 * Starts tweens on sprites, images, groups and text, moves the engine's clock by hand, and checks
 * the values halfway, at the end and after a target is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RenderTweens.h"
#include "engine/Scene.h"

namespace {

using namespace eng;

TEST(RenderTweensTest, ColoursOpacityAndFillReachTheirEndValues) {
    Engine engine;
    GameObject* world = engine.scene().CreateObject("block");
    auto* sr = world->AddComponent<SpriteRenderer>("Img/Block/Blk_1");
    GameObject* canvas = engine.scene().CreateObject("canvas");
    canvas->AddComponent<Canvas>();
    GameObject* ui = engine.scene().CreateObject("bar", canvas);
    auto* image = ui->AddComponent<UIImage>();
    image->type = ImageType::Filled;
    image->fillAmount = 0.f;
    auto* group = ui->AddComponent<CanvasGroup>();
    auto* text = engine.scene().CreateObject("label", canvas)->AddComponent<UIText>("7");

    const Color red{1, 0, 0, 1};
    // Linear easing makes the halfway values predictable: after 0.25 of 0.5 seconds alpha is 0.5
    // and the fill 0.4. The tweens without it are checked only at their end.
    tween::FadeSprite(sr, 0.f, 0.5f)->SetEase(Ease::Linear);
    tween::FillAmount(image, 0.8f, 0.5f)->SetEase(Ease::Linear);
    tween::FadeGroup(group, 0.2f, 0.5f);
    tween::ColorGraphic(text, red, 0.5f);
    engine.Advance(0.25);
    EXPECT_NEAR(sr->alpha(), 0.5f, 0.02f);
    EXPECT_NEAR(image->fillAmount, 0.4f, 0.02f);
    // The total of 0.55 seconds passes the duration, and the values must rest on their targets
    // without overshooting.
    engine.Advance(0.3);
    EXPECT_FLOAT_EQ(sr->alpha(), 0.f);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.8f);
    EXPECT_FLOAT_EQ(group->alpha, 0.2f);
    EXPECT_EQ(text->color, red);

    tween::ColorSprite(sr, red, 0.2f);
    tween::FadeGraphic(image, 0.f, 0.2f);
    engine.scene().Destroy(world);  // the sprite's tween ends with it
    engine.Advance(0.3);
    EXPECT_FLOAT_EQ(image->alpha(), 0.f);
    EXPECT_FALSE(tween::IsTweening(image));
    // A null target gives an inactive tween instead of a null pointer, so a call can still be
    // chained onto it.
    EXPECT_FALSE(tween::FadeGroup(nullptr, 0.f, 1.f)->IsActive());
}

}  // namespace
