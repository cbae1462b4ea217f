// End to end: rewarded ads answered by the driver's `ad` command, in the store and in the
// continue offer.
#include "drive/DriveScriptTest.h"

namespace {

using namespace drive_test;

class DriveAdsTest : public DriveScriptTest {};

// A first start: the weekly gift hands out day 1 over the lobby; closed, the lobby's
// buttons work, and the store opens over it.
constexpr const char* kOpenStore = "step 6\ntap reward.close\nstep 1\ntap lobby.store\nstep 1\n";

int Items(const json& state, const char* item) { return state["items"][item].get<int>(); }

TEST_F(DriveAdsTest, AStorePackIsGrantedOnlyForAWatchedAd) {
    struct Case {
        const char* answer;
        int gained;
        int views;
    };
    const Case cases[] = {{"reward", 2, 1}, {"close", 0, 0}, {"unavailable", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const DriveRun run =
            Drive(std::string(kOpenStore) + "state\nad " + c.answer + "\ntap store.rotate\nstep 1\nstate\n");
        ASSERT_EQ(run.answers.size(), 10u) << run.raw;
        for (const json& answer : run.answers) EXPECT_TRUE(answer["ok"]) << answer.dump();
        const json& before = run.answers[5];
        const json& after = run.answers[9];
        EXPECT_EQ(before["views"], json::array({"lobby", "store"}));
        EXPECT_EQ(after["views"], json::array({"lobby", "store"}));
        EXPECT_EQ(Items(after, "rotate") - Items(before, "rotate"), c.gained);
        EXPECT_EQ(after["viewAd"].get<int>() - before["viewAd"].get<int>(), c.views);
    }
}

TEST_F(DriveAdsTest, BackToBackPurchasesWaitForTheNextAdToLoad) {
    // Each ad closes at once; `ad` steps until the network has loaded the next one.
    const DriveRun run = Drive(std::string(kOpenStore) +
                               "state\n"
                               "ad reward\ntap store.regen\n"
                               "ad reward\ntap store.spare\n"
                               "ad reward\ntap store.rotate\n"
                               "step 1\nstate\n");
    ASSERT_EQ(run.answers.size(), 14u) << run.raw;
    const json& before = run.answers[5];
    const json& after = run.answers[13];
    for (const char* item : {"regen", "spare", "rotate"}) {
        EXPECT_EQ(Items(after, item) - Items(before, item), 2) << item;
    }
    EXPECT_EQ(after["viewAd"].get<int>() - before["viewAd"].get<int>(), 3);
    // The second and third wait for a load (half a second) after the previous show.
    const double first = run.answers[6]["time"].get<double>();
    const double second = run.answers[8]["time"].get<double>();
    EXPECT_GE(second - first, 0.5 - 1e-6);
    EXPECT_LE(second - first, 1.0);
}

TEST_F(DriveAdsTest, AnAdLeftToRunCountsDownFiveSecondsBeforeItRewards) {
    const DriveRun run = Drive(std::string(kOpenStore) +
                               "state\ntap store.rotate\nbuttons\nstep 4.5\nstate\nstep 1\nstate\nbuttons\n");
    ASSERT_EQ(run.answers.size(), 13u) << run.raw;
    const json& before = run.answers[5];
    EXPECT_TRUE(before["rewardedAd"].is_null());
    // The ad covers the screen: its close button is the only one to reach.
    EXPECT_EQ(run.answers[7]["buttons"], json::array({"HouseAd.Rewarded.close"}));
    EXPECT_EQ(Items(run.answers[9], "rotate"), Items(before, "rotate"));
    EXPECT_NEAR(run.answers[9]["rewardedAd"]["secondsLeft"].get<double>(), 0.5, 0.15);
    EXPECT_EQ(Items(run.answers[11], "rotate") - Items(before, "rotate"), 2);
    EXPECT_TRUE(run.answers[11]["rewardedAd"].is_null());
    EXPECT_NE(run.answers[12]["buttons"].dump().find("store.close"), std::string::npos);
}

// A board where nothing of two blocks fits (only the diagonal is free) and no line is full:
// the continue offer opens half a second after the tray is dealt.
std::string OfferContinue() {
    std::string script = kNewGame;
    for (int row = 0; row < 10; ++row) script += "fill-row " + std::to_string(row) + " 5 " + std::to_string(row) + "\n";
    return script + "set-tray i2 i2 o4\nstep 1\nstate\n";
}

TEST_F(DriveAdsTest, TheContinueOfferAnswersTheAd) {
    struct Case {
        const char* name;
        const char* action;
        std::vector<std::string> views;
        int continues;
        bool gameOver;
        bool blasted;
    };
    const Case cases[] = {
        {"watched", "ad reward\ntap continue.ad\n", {}, 1, false, true},
        {"closed early", "ad close\ntap continue.ad\n", {"gameContinue"}, 0, false, false},
        {"no ad to show", "ad unavailable\ntap continue.ad\n", {"gameContinue"}, 0, false, false},
        {"declined", "tap continue.close\n", {"gameOver"}, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DriveRun run = Drive(OfferContinue() + c.action + "step 3\nstate\n");
        ASSERT_GE(run.answers.size(), 3u) << run.raw;
        const json& offered = run.answers[run.answers.size() - 3 - (c.action[0] == 'a' ? 2 : 1)];
        EXPECT_EQ(offered["views"], json::array({"gameContinue"})) << offered.dump();
        EXPECT_EQ(offered["tryContinueCount"], 1);
        const json& after = run.answers.back();
        for (const json& answer : run.answers) EXPECT_TRUE(answer["ok"]) << answer.dump();
        EXPECT_EQ(after["views"], json(c.views));
        EXPECT_EQ(after["continueCount"], c.continues);
        EXPECT_EQ(after["gameOver"], c.gameOver);
        // The blast empties a round hole in the middle of the board.
        const std::string middle = after["board"][4].get<std::string>();
        EXPECT_EQ(middle.substr(3, 4) == "....", c.blasted) << middle;
        EXPECT_EQ(after["board"][0], offered["board"][0]);
    }
}

TEST_F(DriveAdsTest, AfterAWatchedContinuePlayGoesOn) {
    const DriveRun run = Drive(OfferContinue() + "ad reward\ntap continue.ad\nstep 3\nstate\ndrag 0 4 3\nstate\n");
    ASSERT_GE(run.answers.size(), 3u) << run.raw;
    const json& blasted = run.answers[run.answers.size() - 3];
    EXPECT_FALSE(blasted["inputLocked"]);
    EXPECT_TRUE(blasted["playing"]);
    EXPECT_TRUE(blasted["tray"][0]["fits"]) << blasted.dump();
    EXPECT_EQ(run.answers[run.answers.size() - 2]["result"], "put") << run.raw;
    const json& after = run.answers.back();
    EXPECT_EQ(after["board"][3].get<std::string>()[4], '2') << after["board"].dump();
    EXPECT_EQ(after["board"][4].get<std::string>()[4], '2');
    EXPECT_EQ(after["score"].get<int>() - blasted["score"].get<int>(), 2);
    EXPECT_EQ(after["views"], json::array());
}

}  // namespace
