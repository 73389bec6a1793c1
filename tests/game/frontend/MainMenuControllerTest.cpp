/*
 * Checks what the main menu decides from stored state: which offer to show, whether a quit level
 * is reported and what the welcome gift unlocks. Preferences and the paused flag are set first,
 * then the menu is opened and its first frame acts on them. Reopening the menu reloads the scene,
 * while preferences and recorded analytics events carry over, which the tests use to show what
 * happens once and what happens each time.
 */
#include "game/frontend/MainMenuController.h"

#include "game/core/GameConstants.h"
#include "game/storage/PrefKeys.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

using game::PrefKeys;

// The menu with its panels and five offers, beside the ad façade and the analytics component.
constexpr const char* kMenu = R"(
    { "name": "Analytics", "components": [ { "type": "Ads_Analytics" } ] },
    { "name": "Menu", "components": [ { "type": "MainMenuController", "mainPanel": "Menu/Main",
        "exitPanel": "Menu/Exit", "steeringDLG": "Menu/Steering", "tiltDLG": "Menu/Tilt",
        "nightDLG": "Menu/Night", "rainDLG": "Menu/Rain", "petrolDLG": "Menu/Petrol",
        "loginRewardPanel": "Menu/Login" } ],
      "children": [ { "name": "Main" }, { "name": "Exit", "active": false },
        { "name": "Steering", "active": false }, { "name": "Tilt", "active": false },
        { "name": "Night", "active": false }, { "name": "Rain", "active": false },
        { "name": "Petrol", "active": false }, { "name": "Login", "active": false } ] })";

class MainMenuControllerTest : public ads_testing::AdsTest {
  protected:
    // One frame is run so that the menu's start-up work, such as reporting events and showing the
    // gift panel, is done before a test looks.
    void openMenu() {
        loadAdsScene(kMenu);
        runFrames(1);
    }
    game::MainMenuController& menu() { return component<game::MainMenuController>("Menu"); }
    // Lists each open dialog and not just the first, so a comparison with a single name also
    // proves that the others are closed.
    std::vector<std::string> shownDialogs() {
        std::vector<std::string> shown;
        for (const char* d : {"Steering", "Tilt", "Night", "Rain", "Petrol", "Exit"}) {
            if (find(std::string("Menu/") + d).activeSelf())
                shown.push_back(d);
        }
        return shown;
    }
    long eventCount(const std::string& id) {
        long n = 0;
        for (const auto& e : analytics().events())
            n += e.id == id;
        return n;
    }
};

// With three rewards unlocked, Steering, Tilt and NightMode are 1 and the offer is Rain. Once all
// five are unlocked the exit panel opens in place of an offer.
TEST_F(MainMenuControllerTest, TheOfferIsTheFirstRewardStillLockedInAFixedOrder) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Steering"}, {1, "Tilt"}, {2, "Night"}, {3, "Rain"}, {4, "Petrol"}, {5, "Exit"}};
    const game::PrefKey<int>* order[] = {&PrefKeys::Steering, &PrefKeys::Tilt, &PrefKeys::NightMode,
                                         &PrefKeys::RainMode, &PrefKeys::UnlimitedPetrol};
    // Each round writes all five keys, so nothing unlocked in the round before carries over.
    for (const auto& [unlocked, expected] : cases) {
        SCOPED_TRACE(unlocked);
        for (int i = 0; i < 5; ++i)
            order[i]->set(i < unlocked ? 1 : 0);
        openMenu();
        menu().ShowSpecialOffer();
        EXPECT_FALSE(find("Menu/Main").activeSelf());
        EXPECT_EQ(shownDialogs(), std::vector<std::string>{expected});
    }
}

// The paused flag is what marks a level as left from its pause dialog. Opening the menu reports
// the quit with the stored level number and clears the flag, so a second opening adds no quit
// event, though the screen event is logged both times.
TEST_F(MainMenuControllerTest, ALevelLeftFromItsPauseDialogIsReportedOnceWhenTheMenuOpens) {
    PrefKeys::LevelNo.set(4);
    // The flag outlives a scene load, so it can be set here before the menu exists.
    game::GameConstants::Paused(true);
    openMenu();
    const std::string quit = "Level Progression:Level 4 Pause Menu: Level 4 Quit:0";
    EXPECT_EQ(eventCount(quit), 1);
    EXPECT_FALSE(game::GameConstants::Paused());
    openMenu();
    EXPECT_EQ(eventCount(quit), 1);
    EXPECT_EQ(eventCount("LogScreen:Main Menu Screen"), 2);
}

// The result is the larger of the stored level and 2: 0 and 1 become 2, while 5 stays 5.
TEST_F(MainMenuControllerTest, TheWelcomeGiftRaisesLevelOpenedToTwoAndNeverLowersIt) {
    const std::pair<int, int> cases[] = {{0, 2}, {1, 2}, {2, 2}, {5, 5}, {10, 10}};
    for (auto [before, after] : cases) {
        SCOPED_TRACE(before);
        // At 0 the gift is unclaimed and its panel opens with the menu; claiming sets the key to
        // 1. Resetting it lets each round claim again.
        PrefKeys::loginreward.set(0);
        PrefKeys::LevelOpened.set(before);
        openMenu();
        ASSERT_TRUE(find("Menu/Login").activeSelf());
        menu().loginRewardClaim();
        EXPECT_FALSE(find("Menu/Login").activeSelf());
        EXPECT_EQ(PrefKeys::LevelOpened.get(), after);
        EXPECT_EQ(PrefKeys::loginreward.get(), 1);
    }
}

}  // namespace
