/*
 * Checks what the menu's reward offers grant, by loading a scene with a menu controller and a
 * rewarded-video component and calling ShowVideo with a type number. On a desktop the grant must
 * be complete when the call returns, so flag, log line and panels are checked with no frame in
 * between. On Android without an advert the same call must leave the preferences alone. Starting
 * preferences and the platform are set before openMenu, so the scene is loaded under them.
 */
#include "game/rewards/RewardedVideo.h"

#include "engine/core/Log.h"
#include "engine/services/Application.h"
#include "game/storage/PrefKeys.h"
#include "tests/support/GameTest.h"

namespace {

using game::PrefKeys;

class RewardedVideoTest : public testing_support::GameTest {
  protected:
    void openMenu() {
        // The dialogs are named D1 to D5 after the reward type that each one offers, which lets
        // the test build the path as "Menu/D" plus the type.
        loadScene("MainMenu", R"({ "objects": [
            { "name": "Menu", "components": [ { "type": "MainMenuController", "mainPanel": "Menu/Main",
                "steeringDLG": "Menu/D1", "tiltDLG": "Menu/D2", "nightDLG": "Menu/D3",
                "rainDLG": "Menu/D4", "petrolDLG": "Menu/D5", "loginRewardPanel": "Menu/Login" } ],
              "children": [ { "name": "Main", "active": false }, { "name": "D1" }, { "name": "D2" },
                { "name": "D3" }, { "name": "D4" }, { "name": "D5" }, { "name": "Login" } ] },
            { "name": "Rewards", "components": [ { "type": "RewardedVideo" } ] } ] })");
        runFrames(1);
    }
    game::RewardedVideo& rewards() { return component<game::RewardedVideo>("Rewards"); }
};

TEST_F(RewardedVideoTest, OnADesktopEachOfferGrantsAtOnceClosesItsDialogAndShowsTheMenu) {
    struct Case {
        int type;
        const game::PrefKey<int>* key;
        const char* line;
    } cases[] = {
        {1, &PrefKeys::Steering, "**** steering wheel unlocked ****"},
        {2, &PrefKeys::Tilt, "**** tilt controls unlocked ****"},
        {3, &PrefKeys::NightMode, "**** night mode unlocked ****"},
        {4, &PrefKeys::RainMode, "**** rain mode unlocked ****"},
        {5, &PrefKeys::UnlimitedPetrol, "**** unlimited petrol unlocked ****"},
    };
    openMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The previous round left the main panel showing. Without hiding it again, the check below
        // would pass on that old state.
        find("Menu/Main").setActive(false);
        rewards().ShowVideo(c.type);
        EXPECT_EQ(c.key->get(), 1);
        EXPECT_TRUE(engine::Log::contains(c.line));
        EXPECT_FALSE(find("Menu/D" + std::to_string(c.type)).activeSelf());
        EXPECT_TRUE(find("Menu/Main").activeSelf());
    }
    EXPECT_TRUE(find("Menu/Login").activeSelf()) << "nothing else is touched";
}

TEST_F(RewardedVideoTest, NothingIsGrantedForAnUnknownTypeOrPastTheLastLevel) {
    PrefKeys::LevelOpened.set(10);
    openMenu();
    // Type 0 concerns the opened level and not a flag. With 10 already stored it must stay at 10.
    rewards().ShowVideo(0);
    EXPECT_EQ(PrefKeys::LevelOpened.get(), 10);
    rewards().ShowVideo(9);
    for (const auto* key : {&PrefKeys::Steering, &PrefKeys::Tilt, &PrefKeys::NightMode,
                            &PrefKeys::RainMode, &PrefKeys::UnlimitedPetrol})
        EXPECT_FALSE(key->exists());
    EXPECT_TRUE(engine::Log::contains("**** main menu rewards ****"));
}

TEST_F(RewardedVideoTest, OnAPhoneWithoutAnAdvertNothingIsGranted) {
    engine::Application::setPlatform(engine::PlatformKind::Android);
    PrefKeys::LevelOpened.set(3);
    openMenu();
    rewards().ShowVideo(0);
    rewards().ShowVideo(1);
    // The ten frames give a delayed grant the chance to show up before the checks.
    runFrames(10);
    EXPECT_TRUE(engine::Log::contains("**** show video ****"));
    EXPECT_EQ(PrefKeys::LevelOpened.get(), 3);
    EXPECT_FALSE(PrefKeys::Steering.exists());
}

}  // namespace
