// The collection toast when watching ads makes a feature claimable.
#include <gtest/gtest.h>

#include <vector>
#include <string>

#include "app/AppMainFixture.h"
#include "data/User.h"
#include "engine/PreferenceStore.h"
#include "engine/UI.h"
#include "data/UserCollect.h"
#include "ui/UIViewManager.h"
#include "ui/ViewController.h"

namespace tenfold::testing {
namespace {

// Pairs a real root with a bare toast view: the tests change only the ad count and follow the
// result through `opened` and the stored shown flag.
class AppMainToastTest : public AppMainFixture {
protected:
    void SetUp() override {
        AppMainFixture::SetUp();
        root = StartRoot();
        eng::GameObject* canvas = engine->scene().CreateObject("UICanvas");
        eng::RequireRectTransform(*canvas);
        canvas->AddComponent<eng::Canvas>();
        auto* views = canvas->AddComponent<UIViewManager>();
        toast = engine->scene().CreateObject("CollectToastMessage", canvas)->AddComponent<ViewController>();
        // Registered by hand, since this canvas is not built from the view registry. The
        // subscription then counts each opening, which IsOpen() alone could not tell apart.
        views->Register("collectToastMessage", toast);
        toast->onOpen.Subscribe([this] { ++opened; });
    }

    static std::string ShownKey(int feature) { return "collect.toastmsg.adviewtype" + std::to_string(feature); }

    AppMain* root = nullptr;
    ViewController* toast = nullptr;
    int opened = 0;
};

TEST_F(AppMainToastTest, TheFifthAdOpensTheToastOnceForTheSecondFeature) {
    root->user().SetViewAd(4);
    EXPECT_EQ(opened, 0);
    root->user().SetViewAd(5);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(toast->IsOpen());
    // The flag is kept per feature, and it is what blocks a repeat: 6 and 14 ads are still past
    // the threshold of 5 but below 15, where feature 4 comes due.
    EXPECT_EQ(engine->prefs().GetInt(ShownKey(2)), 1);

    // More ads before the feature is claimed: no second toast for it.
    root->user().SetViewAd(6);
    root->user().SetViewAd(14);
    EXPECT_EQ(opened, 1);
    // The next ad feature has its own toast.
    root->user().SetViewAd(15);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(engine->prefs().GetInt(ShownKey(4)), 1);
}

struct ToastCase {
    const char* label;
    int viewAd;
    std::vector<int> shown;  // features whose toast was shown before
    std::vector<int> owned;
    int expected;  // feature whose toast opens; 0: none
};

class AppMainToastCaseTest : public AppMainToastTest, public ::testing::WithParamInterface<ToastCase> {};

TEST_P(AppMainToastCaseTest, OneChangeOpensAtMostOneToastForTheFirstFeatureNotShownYet) {
    const ToastCase& c = GetParam();
    // The root is already running here, so the cases also need shown and owned to be looked up
    // when the count changes, not remembered from start-up.
    for (int f : c.shown) engine->prefs().SetInt(ShownKey(f), 1);
    for (int f : c.owned) engine->prefs().SetInt(UserCollect::KEY_PREFIX + std::to_string(f), 1);

    root->user().SetViewAd(c.viewAd);

    EXPECT_EQ(opened, c.expected ? 1 : 0);
    // Looks at every flag so that a due feature that was passed over is not marked by mistake:
    // with 50 ads and nothing shown, only 2 is set, although 4, 6 and 8 are due too.
    for (int f = 1; f <= 12; ++f) {
        bool before = false;
        for (int s : c.shown) before = before || s == f;
        SCOPED_TRACE(f);
        EXPECT_EQ(engine->prefs().GetInt(ShownKey(f)), before || f == c.expected ? 1 : 0);
    }
}

// Features 2 and 4 come due at 5 and 15 ads; at 50, 6 and 8 are due as well. Shown or owned ones
// are skipped and the lowest one left wins, so {2, 4, 6} shown gives 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppMainToastCaseTest,
    ::testing::Values(ToastCase{"BelowTheFirstThreshold", 4, {}, {}, 0},
                      ToastCase{"FirstThreshold", 5, {}, {}, 2},
                      ToastCase{"FirstAlreadyShown", 5, {2}, {}, 0},
                      ToastCase{"SkipsAShownOne", 15, {2}, {}, 4},
                      ToastCase{"SkipsAnOwnedOne", 15, {}, {2}, 4},
                      ToastCase{"LowestFirstWhenSeveralAreDue", 50, {}, {}, 2},
                      ToastCase{"FourthCandidate", 50, {2, 4, 6}, {}, 8},
                      ToastCase{"AllShown", 50, {2, 4, 6, 8}, {}, 0},
                      ToastCase{"OwnedAndShownMixed", 50, {4, 8}, {2, 6}, 0}),
    [](const ::testing::TestParamInfo<ToastCase>& info) { return std::string(info.param.label); });

// Runs on the plain fixture, which gets no canvas or view manager here: the flag must be set even
// though nothing could open.
TEST_F(AppMainFixture, WithoutAToastViewTheToastIsStillCountedAsShown) {
    AppMain* root = StartRoot();
    root->user().SetViewAd(5);
    EXPECT_EQ(engine->prefs().GetInt("collect.toastmsg.adviewtype2"), 1);
}

}  // namespace
}  // namespace tenfold::testing
