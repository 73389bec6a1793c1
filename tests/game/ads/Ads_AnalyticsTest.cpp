/*
 * Checks what the analytics object sends for each operation and how it and the panel components
 * drive the adverts. Operations are compared by the event ids they add to the recorded list, so
 * their order counts as well as their content. The advert tests add objects to the fixture's
 * scene, start the SDK and then look at what the network has on screen. Events need no started
 * SDK, whereas banners do, and that difference decides which tests call startAds.
 */
#include "game/ads/Ads_Analytics.h"

#include <functional>
#include <set>

#include "game/ads/AnalyticsWrapper.h"
#include "game/ads/BannerAd.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

using ads_testing::AdsTest;
using game::Ads_Analytics;

class Ads_AnalyticsTest : public AdsTest {
  protected:
    // Remembers the length of the event list, runs the operation and returns the ids added since,
    // so earlier events don't interfere. The Ads_Analytics instance has to exist already, which
    // means its object must be in a loaded scene.
    std::vector<std::string> sentBy(const std::function<void(Ads_Analytics&)>& operation) {
        const std::size_t from = analytics().events().size();
        operation(*Ads_Analytics::Instance);
        std::vector<std::string> ids;
        for (std::size_t i = from; i < analytics().events().size(); ++i)
            ids.push_back(analytics().events()[i].id);
        return ids;
    }
};

// Goes into loadAdsScene as an extra object, beside the façade and not under it.
constexpr const char* kAnalyticsObject =
    R"({ "name": "Analytics", "components": [ { "type": "Ads_Analytics" } ] })";

TEST_F(Ads_AnalyticsTest, EveryOperationSendsItsEventsInOrder) {
    using A = Ads_Analytics;
    struct Case {
        // The text up to the first space must be the exact operation name, because the check at
        // the end counts distinct names. Anything after the space just tells rows apart.
        const char* name;
        std::function<void(A&)> operation;
        std::vector<std::string> sent;
    };
    // Screen entries have the form "LogScreen:" plus the screen name; the others are type, name
    // and value joined by colons, so "Level 10 Started" is the name and 0 the value. An empty list
    // means that the operation must send nothing. Adding an operation to the class needs a row
    // here too, or the count at the end no longer agrees.
    const std::vector<Case> cases = {
        {"MainMenuScreen", &A::MainMenuScreen, {"LogScreen:Main Menu Screen"}},
        {"AppExitAd_Analytics", &A::AppExitAd_Analytics, {"LogScreen:Exit Screen"}},
        {"LevelSelectionAd_Analytics",
         &A::LevelSelectionAd_Analytics,
         {"LogScreen:Level Selection Screen"}},
        {"LevelAnalytics 10",
         [](A& a) { a.LevelAnalytics(10); },
         {"LogScreen:GamePlay Level 10 Screen", "Level Progression:Level 10 Started:0"}},
        {"LevelAnalytics 3",
         [](A& a) { a.LevelAnalytics(3); },
         {"LogScreen:GamePlay Level 3 Screen", "Level Progression:Level 3 Started:0"}},
        {"LevelCompleteAnalytics",
         [](A& a) { a.LevelCompleteAnalytics(2); },
         {"LogScreen:GamePlay Level 2 Complete Screen", "Level Progression:Level 2 Successful:0"}},
        {"LevelCompleteAd_Analytics",
         [](A& a) { a.LevelCompleteAd_Analytics(2); },
         {"LogScreen:GamePlay Level 2 Complete Screen", "Level Progression:Level 2 Successful:0"}},
        {"LevelFailAnalytics",
         [](A& a) { a.LevelFailAnalytics(4); },
         {"LogScreen:GamePlay Level 4 Failed Screen", "Level Progression:Level 4 Failed:0"}},
        {"LevelFailAd_Analytics",
         [](A& a) { a.LevelFailAd_Analytics(4); },
         {"LogScreen:GamePlay Level 4 Failed Screen", "Level Progression:Level 4 Failed:0"}},
        {"MainMenuAd_Analytics",
         [](A& a) { a.MainMenuAd_Analytics(4); },
         {"Level Progression:Level 4 Pause Menu: Level 4 Quit:0"}},
        {"PauseRestartAd_Analytics",
         [](A& a) { a.PauseRestartAd_Analytics(7); },
         {"Level Progression:Level 7 Pause Menu: Level 7 Restarted:0"}},
        {"PauseResume_Analytics",
         &A::PauseResume_Analytics,
         {"Screen Navigation:Pause Panel: Resume Button Pressed:0"}},
        {"Pause_Analytics",
         &A::Pause_Analytics,
         {"Screen Navigation:Navigation: Pause Button Pressed:0"}},
        {"LevelCompleteRestart_Analytics",
         [](A& a) { a.LevelCompleteRestart_Analytics(5); },
         {"Game Over Screen:Level 5 Complete Navigation: Level 5 Completed and Restarted:0"}},
        {"LevelFailRestart_Analytics",
         [](A& a) { a.LevelFailRestart_Analytics(5); },
         {"Game Over Screen:Level 5 Failed Navigation: Level 5 Failed and Restarted:0"}},
        {"LevelCompleteQuit_Analytics",
         [](A& a) { a.LevelCompleteQuit_Analytics(1); },
         {"Game Over Screen:Level 1 Complete Navigation: Level 1 Completed and Quit:0"}},
        {"LevelFailQuit_Analytics",
         [](A& a) { a.LevelFailQuit_Analytics(4); },
         {"Game Over Screen:Level 4 Failed Navigation: Level 4 Failed and Quit:0"}},
        {"LevelCompleteNextButton_Analytics",
         [](A& a) { a.LevelCompleteNextButton_Analytics(9); },
         {"Game Over Screen:Level 9 Complete Navigation: Next Button Pressed:0"}},
        {"ExitYesBtn_Analytics",
         &A::ExitYesBtn_Analytics,
         {"Screen Navigation:Game Exit Navigation: Yes Button Pressed:0"}},
        {"ExitNoBtn_Analytics",
         &A::ExitNoBtn_Analytics,
         {"Screen Navigation:Game Exit Navigation: No Button Pressed:0"}},
        {"LoadMainSceneAds", &A::LoadMainSceneAds, {}},
        {"HideBanner", &A::HideBanner, {}},
    };
    loadAdsScene(kAnalyticsObject);
    for (const auto& c : cases)
        EXPECT_EQ(sentBy(c.operation), c.sent) << c.name;
    std::set<std::string> operations;
    for (const auto& c : cases)
        operations.insert(std::string(c.name).substr(0, std::string(c.name).find(' ')));
    EXPECT_EQ(engine::Registry::global().find("Ads_Analytics")->methods.size(),
              operations.size() + 1)
        << "every operation callable by name is in the table (and ShowBanner)";
}

TEST_F(Ads_AnalyticsTest, EventsAreSentBeforeTheServiceStartsAndStampedWithUtc) {
    // Sent with no scene loaded by this test and nothing initialised: the event is still recorded,
    // while the initialise count stays at 0.
    game::AnalyticsWrapper::LogEvent("Type", "Name", 0);
    ASSERT_EQ(analytics().events().size(), 1u);
    EXPECT_EQ(analytics().events()[0].id, "Type:Name:0");
    EXPECT_EQ(analytics().events()[0].time, "2026-12-23T10:00:00Z");
    EXPECT_EQ(analytics().initializeCount(), 0);
}

TEST_F(Ads_AnalyticsTest, ItPutsTheTopBannerUpWhenItStartsAndKeepsTheFirstInstance) {
    loadAdsScene(kAnalyticsObject);
    // The object has already asked for its banner by the time the SDK is started, and the façade
    // does not keep early requests, so the screen stays empty here.
    startAds();
    EXPECT_FALSE(network().onScreen("banner")) << "asked for before the façade had started";
    auto* first = Ads_Analytics::Instance.get();
    ASSERT_TRUE(first);
    // Living in the persistent scene is what lets this instance outlast the scene load that
    // follows.
    EXPECT_EQ(first->object().scene(), &engine().scenes().persistentScene());
    engine().scenes().loadScene("AdsTest");
    runFrames(1);
    // Checked after a single frame as well as later, so the copy from the reloaded scene may not
    // clear the instance even briefly while it is being removed.
    EXPECT_TRUE(Ads_Analytics::Instance);
    runSeconds(0.3);
    EXPECT_EQ(Ads_Analytics::Instance.get(), first);
    EXPECT_EQ(engine().scenes().findAll<Ads_Analytics>(true).size(), 1u);
    // The same request as at the start, now made with the façade running, so this time the banner
    // appears.
    Ads_Analytics::Instance->ShowBanner();
    runSeconds(0.2);
    EXPECT_TRUE(network().onScreen("banner"));
    EXPECT_EQ(component<game::BannerAd>("Ads/Banner").BannerSize, engine::AdSize::smartBanner());
}

// Several objects in one string, without a leading comma because loadAdsScene adds it. They start
// inactive so that opening a panel in the test is what sets off its handler.
constexpr const char* kPanels = R"({ "name": "RectPanel", "active": false,
    "components": [ { "type": "Ads_Handler", "adType": 0 } ] },
  { "name": "InterPanel", "active": false,
    "components": [ { "type": "Ads_Handler", "adType": 1 }, { "type": "HandleNativeAd", "cpAd": "CpAd" } ] },
  { "name": "CpAd", "active": false })";

TEST_F(Ads_AnalyticsTest, PanelsPutTheirAdvertsUpWhileTheyAreOpen) {
    loadAdsScene(kPanels);
    startAds();
    // Puts the top banner up first, so that closing the rectangle panel below meets a banner
    // already in use.
    ads().ShowBanner(engine::AdPosition::Top, engine::AdSize::smartBanner());
    find("RectPanel").setActive(true);
    runSeconds(0.2);
    EXPECT_TRUE(network().onScreen("rectBanner"));
    EXPECT_EQ(component<game::BannerAd>("Ads/Rect").BannerPos, engine::AdPosition::BottomRight);
    EXPECT_EQ(component<game::BannerAd>("Ads/Rect").BannerSize, engine::AdSize::mediumRectangle());
    // Closing takes the rectangle down and asks for the top banner again. As that one is still on
    // screen, its request count stays at 1.
    find("RectPanel").setActive(false);
    runSeconds(0.2);
    EXPECT_FALSE(network().onScreen("rectBanner"));
    EXPECT_TRUE(network().onScreen("banner"));
    EXPECT_EQ(requestsFor("banner"), 1) << "the top banner on screen ignores the new request";

    // No frame runs between here and the end of the test: showing CpAd, opening the interstitial
    // and hiding CpAd again all have to happen inside the setActive calls.
    find("InterPanel").setActive(true);
    EXPECT_TRUE(find("CpAd").activeSelf());
    EXPECT_EQ(network().fullScreenFormat(), engine::AdFormat::Interstitial);
    find("InterPanel").setActive(false);
    EXPECT_FALSE(find("CpAd").activeSelf());
}

}  // namespace
