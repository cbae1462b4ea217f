// The program-wide game services: made on first use over the installed platform (the
// application installs its local one).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/LocalGameServicesPlatform.h"
#include "data/GameConst.h"
#include "services/GameServices.h"
#include "services/RecordingGameServicesPlatform.h"

namespace tenfold {
namespace {

TEST(GameServicesInstance, IsCreatedOnFirstUseAndCanBeReset) {
    GameServices::ResetInstance();
    GameServices::SetDefaultPlatform([] { return std::make_unique<LocalGameServicesPlatform>(); });
    GameServices& first = GameServices::instance();
    EXPECT_EQ(&first, &GameServices::instance());
    EXPECT_FALSE(first.IsAuthenticated());
    first.Init();  // the local platform signs in at once
    EXPECT_TRUE(GameServices::instance().IsAuthenticated());
    GameServices::ResetInstance();
    EXPECT_FALSE(GameServices::instance().IsAuthenticated());
    GameServices::ResetInstance();
}

TEST(GameServicesInstance, BeforeAPlatformIsInstalledNothingIsSentAndTheInstalledOneTakesOver) {
    GameServices::ResetInstance();
    GameServices::SetDefaultPlatform(nullptr);
    GameServices& fallback = GameServices::instance();
    fallback.Init();
    EXPECT_FALSE(fallback.IsAuthenticated());
    fallback.ReportScore(10);  // dropped: nobody can sign in
    fallback.ReportProgress(GameConst::GameServices::ACHIVEMENTS_COLLECT()[1], 100.0);

    // The application installs its platform: the next use runs on it.
    testing::RecordingGameServicesPlatform* recorder = nullptr;
    GameServices::SetDefaultPlatform([&recorder] {
        auto platform = std::make_unique<testing::RecordingGameServicesPlatform>();
        recorder = platform.get();
        return platform;
    });
    GameServices::instance().ReportProgress(GameConst::GameServices::ACHIVEMENTS_COLLECT()[1], 100.0);
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->progress, std::vector<std::string>{GameConst::GameServices::ACHIVEMENTS_COLLECT()[1]});

    // An instance over the installed platform stays when another default is installed.
    GameServices* installed = &GameServices::instance();
    GameServices::SetDefaultPlatform([] { return std::make_unique<LocalGameServicesPlatform>(); });
    EXPECT_EQ(&GameServices::instance(), installed);
    GameServices::ResetInstance();
}

}  // namespace
}  // namespace tenfold
