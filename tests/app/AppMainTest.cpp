// The application root: single instance, profile and services at start-up, the game-session
// object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppMainFixture.h"
#include "services/GameServices.h"
#include "services/IGameServicesPlatform.h"
#include "services/LocalNotification.h"
#include "services/LocalNotificationStore.h"
#include "app/ThirdPartySDKInit.h"
#include "data/GameConst.h"
#include "services/RecordingGameServicesPlatform.h"
#include "data/User.h"
#include "engine/PreferenceStore.h"

namespace tenfold::testing {
namespace {

using Order = std::vector<std::string>;

// A platform that can never sign in: each request with a callback is answered false at once, so
// its only trace in the shared list is the entry from Activate.
class OrderedGameServicesPlatform : public IGameServicesPlatform {
public:
    explicit OrderedGameServicesPlatform(Order& order) : order_(order) {}
    void Activate() override { order_.push_back("gameservices"); }
    void Authenticate(Done done) override { done(false); }
    bool IsAuthenticated() const override { return false; }
    std::string DisplayName() const override { return {}; }
    void ReportScore(const std::string&, int64_t, Done done) override { done(false); }
    void ReportProgress(const std::string&, double, Done done) override { done(false); }
    void ShowLeaderboardUI(const std::string&) override {}
    void ShowAchievementsUI() override {}

private:
    Order& order_;
};

// Like the other doubles here, it writes into the test's list by reference, so the starts of
// different services form one sequence that can be compared whole.
class OrderedAds : public IAdsService {
public:
    explicit OrderedAds(Order& order) : order_(order) {}
    void Init() override { order_.push_back("ads"); }

private:
    Order& order_;
};

class OrderedPush : public IPushMessaging {
public:
    explicit OrderedPush(Order& order) : order_(order) {}
    void Start() override { order_.push_back("push"); }

private:
    Order& order_;
};

// `initialized` chooses the branch under test: false lets the root call Initialize, true must keep
// "social" out of the list.
class OrderedSocial : public ISocialPlatform {
public:
    OrderedSocial(Order& order, bool initialized) : order_(order), initialized_(initialized) {}
    bool IsInitialized() const override { return initialized_; }
    void Initialize(std::function<void()> onInitialized) override {
        order_.push_back("social");
        // Set before the callback, so code run by onInitialized already sees IsInitialized() as
        // true. The callback runs synchronously, which puts the ready message in the log without a
        // frame passing.
        initialized_ = true;
        onInitialized();
    }

private:
    Order& order_;
    bool initialized_;
};

class AppMainTest : public AppMainFixture {
protected:
    // Services that write their start into `order`; the push service stays reachable.
    AppServices Watched(bool socialInitialized = false) {
        // The root gets only a raw pointer to this object, so the fixture owns it, while ads, push
        // and social are moved into the AppServices.
        gameServices = std::make_unique<GameServices>(std::make_unique<OrderedGameServicesPlatform>(order));
        AppServices s;
        s.gameServices = gameServices.get();
        s.ads = std::make_unique<OrderedAds>(order);
        auto pushService = std::make_unique<OrderedPush>(order);
        // Taken before the move, because pushService is null afterwards. The pointer is good only
        // as long as the new owner keeps the object.
        push = pushService.get();
        s.push = std::move(pushService);
        s.social = std::make_unique<OrderedSocial>(order, socialInitialized);
        return s;
    }

    // Declared before gameServices, whose platform refers to it: members are destroyed in reverse
    // order, so the list outlives that platform.
    Order order;
    std::unique_ptr<GameServices> gameServices;
    OrderedPush* push = nullptr;
};

TEST_F(AppMainTest, CreationMakesTheSingleRootThatOwnsTheProfileAndStartsTheServicesInOrder) {
    // Stored before the root exists, so a rotate of 5 in its profile can only have come from the
    // preferences.
    engine->prefs().SetInt(User::KEY_ROTATE, 5);
    AppMain* root = CreateRoot(Watched());

    EXPECT_EQ(AppMain::instance(), root);
    EXPECT_TRUE(root->gameObject()->persistent());
    EXPECT_EQ(engine->platform().sleepTimeout(), eng::SleepTimeout::NeverSleep);
    EXPECT_EQ(engine->platform().targetFrameRate(), 60);
    EXPECT_EQ(root->user().rotate(), 5);
    EXPECT_EQ(order, (Order{"gameservices", "ads", "push", "social"}));
    EXPECT_TRUE(LoggedAnywhere(ThirdPartySDKInit::LOG_SOCIAL_READY));
    EXPECT_TRUE(StringTable::IsLoaded());

    // The reminder scheduler registered the game's channel.
    const auto channels = root->localNoti().store().Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].id, "kto_local_noti");
    EXPECT_EQ(channels[0].name, "local_noti");
    EXPECT_EQ(channels[0].description, "local notifications");
    EXPECT_EQ(channels[0].importance, 3);
}

TEST_F(AppMainTest, TheProfilesMilestonesBecomeAchievementsOfTheRootsGameServices) {
    auto owned = std::make_unique<RecordingGameServicesPlatform>();
    RecordingGameServicesPlatform* platform = owned.get();
    GameServices services(std::move(owned));
    AppServices given;
    given.gameServices = &services;
    engine->prefs().SetInt(User::KEY_LEVEL, 4);
    AppMain* root = StartRoot(std::move(given));

    User& user = root->user();
    // At level 4, adding the full requirement for the level gives one level-up, to 5. Feature3
    // then gives the collection entry, so the recorder holds two ids in that order.
    user.AddExp(user.GetMaxExp());  // level 5 has an achievement
    user.collect.Add(CollectFeatureType::Feature3);
    ASSERT_EQ(user.level(), 5);
    EXPECT_EQ(platform->progress, (std::vector<std::string>{*GameConst::GameServices::LevelAchievement(5),
                                                            *GameConst::GameServices::CollectAchievement(3)}));
}

TEST_F(AppMainTest, WithoutAGivenSchedulerTheRemindersAreKeptInTheDataDirectory) {
    AppServices services;  // nothing given for the reminders
    // Built directly with empty services, so the root has to make its own reminder store under
    // dataDir. One frame later seven reminders are scheduled and the file exists.
    auto* root = engine->scene().CreateObject("AppMain")->AddComponent<AppMain>(std::move(services));
    engine->Step(1.f / 60.f);
    EXPECT_EQ(root->localNoti().Scheduled().size(), 7u);
    EXPECT_TRUE(std::filesystem::exists(dataDir / LocalNotificationStore::FILE_NAME));
}

TEST_F(AppMainTest, ASocialSdkAlreadyStartedIsNotStartedAgain) {
    CreateRoot(Watched(/*socialInitialized=*/true));
    EXPECT_EQ(order, (Order{"gameservices", "ads", "push"}));
}

TEST_F(AppMainTest, ASecondRootDestroysItselfAndStartsNothing) {
    AppMain* first = StartRoot(Watched());
    // The first root already filled the list, so the duplicate is judged by the length not
    // growing, not by an empty list.
    const size_t started = order.size();

    AppMain* second = CreateRoot(Watched());
    // Watches the duplicate's object, which may still exist right after creation and is required
    // to be gone only after the next frame.
    eng::Ref<eng::GameObject> secondObject(second->gameObject());
    EXPECT_EQ(AppMain::instance(), first);
    EXPECT_EQ(order.size(), started) << "the duplicate started services";
    engine->Step(1.f / 60.f);

    EXPECT_FALSE(secondObject);
    EXPECT_EQ(AppMain::instance(), first);
    EXPECT_EQ(CountObjectsNamed("AppMain"), 1);
}

TEST_F(AppMainTest, TheRootSurvivesSceneLoadsAndItsEngine) {
    AppMain* root = StartRoot();
    engine->scene().CreateObject("Lobby");
    // The builder makes exactly one Lobby, so a count of 1 after the load means the earlier Lobby
    // was destroyed and a new one built, while the root stayed.
    engine->scene().SetBuilder([](eng::Scene& scene) { scene.CreateObject("Lobby"); });
    engine->scene().LoadSceneNow();
    EXPECT_EQ(AppMain::instance(), root);
    EXPECT_EQ(CountObjectsNamed("Lobby"), 1);

    // Destroying the engine destroys the root with it, and the static instance pointer must then
    // be cleared rather than left dangling.
    engine.reset();
    EXPECT_EQ(AppMain::instance(), nullptr);
}

TEST_F(AppMainTest, PushEventsAreLoggedWithoutTheToken) {
    CreateRoot(Watched());
    const std::string token = "dQw4w9WgXcQ:APA91bSecretRegistrationToken";
    push->onTokenReceived.Raise(token);
    push->onMessageReceived.Raise("1234567890");

    EXPECT_TRUE(LoggedAnywhere(ThirdPartySDKInit::LOG_TOKEN_RECEIVED));
    EXPECT_TRUE(LoggedAnywhere("Received a new message from: 1234567890"));
    EXPECT_FALSE(LoggedAnywhere(token));
    // Looking for the tail alone also catches a token that was logged shortened or split.
    EXPECT_FALSE(LoggedAnywhere("SecretRegistrationToken"));
}

// --- the game-session object -----------------------------------------------------------------

TEST_F(AppMainTest, CreateGameBuildsOneInGameObjectAtTheOrigin) {
    AppMain* root = StartRoot();
    eng::GameObject* game = root->CreateGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->name(), "InGame");
    EXPECT_EQ(game->localPosition().x, 0.f);
    EXPECT_EQ(game->localPosition().y, 0.f);
    EXPECT_EQ(game->localPosition().z, 0.f);
    EXPECT_EQ(game->localScale().x, 1.f);
    EXPECT_EQ(game->localScale().y, 1.f);
    EXPECT_EQ(game->localScale().z, 1.f);
    EXPECT_EQ(root->currentGame(), game);
    EXPECT_NE(root->currentSession(), nullptr);
    EXPECT_EQ(CountObjectsNamed("InGame"), 1);
}

TEST_F(AppMainTest, CreateGameAndGameStartReplaceTheGameWithinTheFrame) {
    AppMain* root = StartRoot();
    // No frame is stepped between the calls, so the Refs show that a replaced game is destroyed
    // immediately and not at the end of the frame.
    eng::Ref<eng::GameObject> first(root->CreateGame());
    eng::Ref<eng::GameObject> second(root->CreateGame());
    EXPECT_FALSE(first) << "the previous game must be gone at once";
    EXPECT_EQ(CountObjectsNamed("InGame"), 1);

    root->GameStart();
    EXPECT_FALSE(second);
    EXPECT_EQ(CountObjectsNamed("InGame"), 1);
    auto* session = dynamic_cast<TestSession*>(root->currentSession());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->entrances, 1);

    engine->Step(1.f / 60.f);
    EXPECT_EQ(CountObjectsNamed("InGame"), 1);
}

TEST_F(AppMainTest, DestroyInGameRemovesTheGameAtOnceAndIgnoresNoGame) {
    AppMain* root = StartRoot();
    root->DestroyInGame();  // nothing to remove
    EXPECT_EQ(root->currentGame(), nullptr);

    // Also an "InGame" object the root did not make.
    engine->scene().CreateObject("InGame");
    // CreateGame also clears the stray object made above; if it stayed, the count would be 2.
    eng::Ref<eng::GameObject> game(root->CreateGame());
    EXPECT_EQ(CountObjectsNamed("InGame"), 1);
    root->DestroyInGame();
    EXPECT_FALSE(game);
    EXPECT_EQ(CountObjectsNamed("InGame"), 0);
    EXPECT_EQ(root->currentGame(), nullptr);
    EXPECT_EQ(root->currentSession(), nullptr);
}

TEST_F(AppMainTest, AMissingSessionTemplateGivesNoGameAndALogLine) {
    AppMain* root = StartRoot();
    // Changed after start-up, yet CreateGame has to use the new path. It reports the failure by
    // returning null and logging an error that names the path, and GameStart must cope with that
    // null.
    root->gameMgrSource = "Prefab/NoSuchTemplate";
    EXPECT_EQ(root->CreateGame(), nullptr);
    root->GameStart();  // nothing to start
    EXPECT_EQ(CountObjectsNamed("InGame"), 0);
    EXPECT_TRUE(Logged("Prefab/NoSuchTemplate", eng::LogLevel::Error));
}

}  // namespace
}  // namespace tenfold::testing
