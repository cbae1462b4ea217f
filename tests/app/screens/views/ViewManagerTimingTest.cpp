// Entrance timings of the three kinds of view, and the fade transition.
#include <gtest/gtest.h>

#include <string>

#include "engine/Platform.h"
#include "engine/RenderQueue.h"
#include "engine/Scene.h"
#include "app/screens/views/ViewManagerFixture.h"

namespace tenfold::testing {
namespace {

struct EntranceCase {
    const char* label;
    TweenType type;
    double didOpenAfter;  // seconds from Open to OnDidOpen
};

class ViewEntranceTest : public ViewManagerFixture, public ::testing::WithParamInterface<EntranceCase> {};

TEST_P(ViewEntranceTest, OnOpenComesAtOnceAndOnDidOpenWhenTheEntranceEnds) {
    const EntranceCase& c = GetParam();
    a->tweenType = c.type;
    // Moves the clock off zero, so that the check below measures from the opening and not from the
    // start of the engine.
    engine->Advance(0.25);
    const double opened = engine->time().time;
    a->Open();

    ASSERT_FALSE(a->steps.empty());
    EXPECT_EQ(a->steps.back(), "onOpen") << "onOpen is raised by Open itself";
    // The starting pose must be set within Open, or the view would show at its final place for a
    // frame.
    if (c.type == TweenType::Popup) {
        EXPECT_EQ(a->gameObject()->localScale().x, 0.f);
    }
    if (c.type == TweenType::Modal) {
        EXPECT_EQ(a->gameObject()->localPosition().y, -2.f * engine->platform().screenHeight());
    }
    if (c.didOpenAfter == 0.0) {
        EXPECT_EQ(a->steps, (std::vector<std::string>{"Init", "OnDidOpen", "onOpen"}));
        return;
    }
    EXPECT_EQ(a->steps, (std::vector<std::string>{"Init", "onOpen"}));

    // Checks from both sides. For Popup this reaches 0.47 seconds, where the entrance must still
    // run, and the next step reaches 0.52, where it must have ended.
    engine->Advance(c.didOpenAfter - 0.03);
    EXPECT_LT(a->didOpenAt, 0.0) << "entrance ended early";
    engine->Advance(0.05);
    ASSERT_GE(a->didOpenAt, 0.0) << "entrance still running";
    EXPECT_NEAR(a->didOpenAt - opened, c.didOpenAfter, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(a->gameObject()->localScale().x, 1.f);
    EXPECT_EQ(a->gameObject()->localPosition().y, 0.f);
}

// The label becomes the end of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Kinds, ViewEntranceTest,
                         ::testing::Values(EntranceCase{"None", TweenType::None, 0.0},
                                           EntranceCase{"Popup", TweenType::Popup, 0.5},
                                           EntranceCase{"Modal", TweenType::Modal, 0.4}),
                         [](const ::testing::TestParamInfo<EntranceCase>& info) { return std::string(info.param.label); });

TEST_F(ViewManagerFixture, OpeningAgainRestartsTheEntranceFromTheStart) {
    a->tweenType = TweenType::Popup;
    a->Open();
    // Leaves the first entrance at 0.3 of its 0.5 seconds, so the second Open interrupts it.
    engine->Advance(0.3);
    EXPECT_GT(a->gameObject()->localScale().x, 0.f);
    const double reopened = engine->time().time;
    a->Open();
    EXPECT_EQ(a->gameObject()->localScale().x, 0.f);
    EXPECT_EQ(a->inits, 2);
    engine->Advance(1.0);
    int didOpens = 0;
    for (const auto& s : a->steps) didOpens += s == "OnDidOpen";
    EXPECT_EQ(didOpens, 1) << "the first entrance never ends";
    // The end is counted from the second Open, about 0.8 seconds after the first.
    EXPECT_NEAR(a->didOpenAt - reopened, 0.5, 1.0 / 60.0 + 1e-6);
}

TEST_F(ViewManagerFixture, ClosingDuringTheEntranceStopsIt) {
    a->tweenType = TweenType::Modal;
    a->Open();
    engine->Advance(0.2);
    a->Close();
    // Far past the 0.4 seconds the entrance would have taken, so a late OnDidOpen would be
    // recorded.
    engine->Advance(1.0);
    EXPECT_LT(a->didOpenAt, 0.0);
}

TEST_F(ViewManagerFixture, FadeIsBlackFromPointThreeCallsBackAtItsTimeAndEndsPointThreeLater) {
    eng::GameObject* dim = views->globalDIM();
    auto* image = dim->GetComponent<eng::UIImage>();
    ASSERT_NE(image, nullptr);
    double calledAt = -1.0;
    const double start = engine->time().time;
    views->Fade(0.5f, [&] { calledAt = engine->time().time; });
    EXPECT_TRUE(dim->activeSelf());

    // With a callback at 0.5 the steps fall at 0.31, just after full black; 0.51, just after the
    // callback; 0.76, shortly before the end at 0.8; and 0.86, after it.
    engine->Advance(0.31);
    EXPECT_FLOAT_EQ(image->color.a, 1.f);
    EXPECT_LT(calledAt, 0.0);
    engine->Advance(0.2);
    EXPECT_NEAR(calledAt - start, 0.5, 1.0 / 60.0 + 1e-6);
    EXPECT_TRUE(dim->activeSelf());
    engine->Advance(0.25);
    EXPECT_TRUE(dim->activeSelf()) << "still fading back";
    engine->Advance(0.1);
    EXPECT_FALSE(dim->activeSelf());
    EXPECT_FLOAT_EQ(image->color.a, 0.f);
}

TEST_F(ViewManagerFixture, TheFadeImageDrawsAboveAViewOpenedAfterIt) {
    // Views need something drawn: give B a backdrop of its own.
    eng::GameObject* backdrop = engine->scene().CreateObject("Backdrop", b->gameObject());
    eng::RequireRectTransform(*backdrop).StretchToParent();
    backdrop->AddComponent<eng::UIImage>();
    views->Fade(0.5f, nullptr);
    // Opened after the fade on purpose: by sibling order alone this view would be drawn over the
    // fade.
    b->Open();  // now the canvas's last child
    engine->Step(1.f / 60.f);

    eng::RenderQueue queue;
    queue.Build(*engine);
    // Stays at -1 if the object is not in the queue, which the assertions below catch before the
    // positions are compared. A higher index is drawn later, and so on top.
    int dimAt = -1, backdropAt = -1, globalAt = -1;
    for (size_t i = 0; i < queue.items().size(); ++i) {
        const eng::GameObject* o = queue.items()[i].object;
        if (o == b->dim()) dimAt = static_cast<int>(i);
        if (o == backdrop) backdropAt = static_cast<int>(i);
        if (o == views->globalDIM()) globalAt = static_cast<int>(i);
    }
    ASSERT_GE(dimAt, 0);
    ASSERT_GE(backdropAt, 0);
    ASSERT_GE(globalAt, 0);
    EXPECT_LT(dimAt, backdropAt) << "the dim layer lies behind its view";
    EXPECT_GT(globalAt, backdropAt) << "the fade covers every view";
}

TEST_F(ViewManagerFixture, AFadeWhoseCallbackReplacesTheSceneEndsQuietly) {
    // The builder must be in place before the callback runs, since LoadScene uses it to fill the
    // new scene.
    engine->scene().SetBuilder([](eng::Scene& scene) { scene.CreateObject("NextScene"); });
    bool called = false;
    views->Fade(0.5f, [&] {
        called = true;
        // This removes the manager and its fade image while the fade is still running; the time
        // left over must pass without touching either.
        engine->scene().LoadScene();
    });
    engine->Advance(1.5);
    EXPECT_TRUE(called);
    EXPECT_EQ(UIViewManager::instance(), nullptr);
    EXPECT_EQ(CountObjectsNamed("NextScene"), 1);
    EXPECT_EQ(AppMain::instance(), root) << "the root survives the reload";
}

TEST_F(ViewManagerFixture, AFadeWithoutCallbackStillFadesBack) {
    views->Fade(0.2f, nullptr);
    // The time given, 0.2, is shorter than the 0.3 seconds to full black. The fade must still end,
    // here by 0.5 seconds, with no callback to call.
    engine->Advance(0.6);
    EXPECT_FALSE(views->globalDIM()->activeSelf());
}

}  // namespace
}  // namespace tenfold::testing
