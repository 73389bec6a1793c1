/*
 * Tests the gameplay screen: sky and rain by mode, which control groups show around dialogs, which
 * vehicle the grants reach, and what is reported on leaving. Most of it runs through the screen's
 * own button and reward methods on a level started by the fixture, then reads which objects are
 * active. The control group tests depend on order, because opening a dialog puts groups away and
 * the answer brings back what was showing. The last test swaps the level for a plain menu scene
 * and then an advert scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/core/GameConstants.h"
#include "game/core/Objective.h"
#include "game/rewards/MenuRewardHooks.h"
#include "tests/game/core/GameplayFixture.h"

namespace game {
namespace {

using gameplay_testing::GameplayTest;

class GameplayScreenTest : public GameplayTest {};

TEST_F(GameplayScreenTest, TheModeChoosesTheSkyAndTheRain) {
    struct Case {
        int mode;
        const char* sky;
        bool rain;
    };
    // Mode 5 has no sky of its own and falls back to day without rain.
    for (const Case& c : {Case{0, "daySkybox", false}, Case{1, "nightSkybox", false},
                          Case{2, "overcastSkybox", true}, Case{5, "daySkybox", false}}) {
        GameConstants::gameplayModeID = c.mode;
        startLevel(3, false);
        const auto& sky = engine::RenderSettings::current().skybox;
        const std::string sky_name = sky == screen().nightSkybox      ? "nightSkybox"
                                     : sky == screen().overcastSkybox ? "overcastSkybox"
                                     : sky == screen().daySkybox      ? "daySkybox"
                                                                      : "none";
        // Needed beside the name check: if the setting and a field of the screen were both empty,
        // they would compare equal and yield a name.
        EXPECT_TRUE(sky) << c.mode;
        EXPECT_EQ(sky_name, c.sky) << c.mode;
        EXPECT_EQ(active("Rain"), c.rain) << c.mode;
    }
}

TEST_F(GameplayScreenTest, InLevelOneTheDumpersGroupReplacesElementOneOnResume) {
    startLevel(1);
    EXPECT_TRUE(active("Canvas/Controls/Level1"));
    // With the dumper's group active when the pause opens, the resume must show it in place of the
    // arm's pads and leave the Level1 group on.
    find("Canvas/Controls/Dumper").setActive(true);
    screen().OnBtnPause();
    screen().OnBtnResume();
    EXPECT_FALSE(active("Canvas/Controls/Arm"));
    EXPECT_TRUE(active("Canvas/Controls/Dumper"));
    EXPECT_TRUE(active("Canvas/Controls/Level1"));

    // The dumper's task is over: the next resume brings back what was showing, and the arm's
    // pads, put away for the dumper, stay away.
    find("Canvas/Controls/Dumper").setActive(false);
    screen().OnBtnPause();
    screen().OnBtnResume();
    EXPECT_FALSE(active("Canvas/Controls/Arm"));
    EXPECT_FALSE(active("Canvas/Controls/Dumper"));
    EXPECT_TRUE(active("Canvas/Controls/Drive"));
    EXPECT_TRUE(active("Canvas/Controls/Level1"));
}

// Level 8's task on foot puts the driving and arm pads away for the walking group. Whatever
// freezes play and however it ends, the walker gets his own group back and nothing else.
TEST_F(GameplayScreenTest, AResumeMidTaskBringsBackOnlyThatTasksGroups) {
    using Step = std::function<void(GamePlayUIManager&)>;
    // One way of freezing play and the way out of it. Both steps take the screen as an argument
    // because each case starts a new level, and with it a new screen.
    struct Case {
        const char* freeze;
        Step open;
        Step answer;
        bool hidesGroups = true;  // the crash dialog leaves them as they are
    };
    const Step resume = [](GamePlayUIManager& s) { s.OnBtnResume(); };
    const Step grants = [](GamePlayUIManager& s) {
        s.TimeUpReward();
        s.FuelReward();
    };
    const Case cases[] = {
        {"pause", [](GamePlayUIManager& s) { s.OnBtnPause(); }, resume},
        // A watched time-up video grants the extra time and the full tank: two resumes.
        {"time-up", [](GamePlayUIManager& s) { s.ShowTimeupDialog(); }, grants},
        {"time-up behind the pause",
         [](GamePlayUIManager& s) {
             s.OnBtnPause();
             s.ShowTimeupDialog();
         },
         grants},
        {"crash", [](GamePlayUIManager& s) { s.CrashVehicle(); },
         [](GamePlayUIManager& s) { s.Revive(); }, false},
    };
    // All the groups are checked each time, so one that is wrongly brought back fails as surely as
    // a missing walking group.
    const char* groups[] = {"Drive", "Arm", "Level1", "Dumper", "Walk"};
    for (const Case& c : cases) {
        startLevel(8);
        component<Objective>("Levels/Level 8/Walk Task").ShowNextObjective();
        // Gives the task time to put its own group up; the assertion below makes sure the case
        // starts from there.
        runSeconds(3);
        ASSERT_TRUE(active("Canvas/Controls/Walk")) << c.freeze;
        // With showing true, Walk must be active and the other four off; with false, all five must
        // be off.
        const auto walkingGroupAlone = [&](bool showing, const char* when) {
            for (const char* group : groups)
                EXPECT_EQ(active(std::string("Canvas/Controls/") + group),
                          showing && group == std::string("Walk"))
                    << c.freeze << ", " << when << ": " << group;
        };
        c.open(screen());
        // The crash case expects Walk to stay visible here, while the others expect an empty
        // screen.
        walkingGroupAlone(!c.hidesGroups, "over the dialog");
        c.answer(screen());
        // Catches a way out that restores the pads but leaves play frozen, which matters most
        // where two dialogs or two grants overlap.
        EXPECT_FLOAT_EQ(timeScale(), 1.f) << c.freeze;
        walkingGroupAlone(true, "after it");
    }
}

// The objective's OK under an open pause starts the level: the resume keeps its pads.
TEST_F(GameplayScreenTest, OkUnderThePauseLeavesThePadsItShowedForTheResume) {
    // Started with the objective not yet confirmed, so that OK can be pressed while the pause is
    // open.
    startLevel(3, false);
    screen().OnBtnPause();
    EXPECT_FALSE(active("Canvas/Controls/Drive"));
    screen().OnBtnOk();
    screen().OnBtnResume();
    EXPECT_TRUE(active("Canvas/Controls/Drive"));
    EXPECT_TRUE(active("Canvas/Controls/Arm"));
    EXPECT_FALSE(active("Canvas/Controls/Level1"));
}

// Every level's content waits in the scene, switched off, with its own vehicle and hazards; the
// objective OK and the second chances must reach the vehicle of the level being played.
TEST_F(GameplayScreenTest, OkAndTheGrantsReachTheVehicleInPlayNotOneOfAWaitingLevel) {
    // The waiting vehicle has the same component as the one in play, so a search that took in
    // inactive objects could pick the wrong one.
    startLevel(4, false, R"({ "name": "Waiting Level", "active": false, "children": [
        { "prefab": "prefabs/vehicles/pickup", "name": "Parked Pickup",
          "components": [ { "type": "VehicleHitLevelFail", "enabled": false } ] } ] })");
    auto& waiting = component<VehicleHitLevelFail>("Waiting Level/Parked Pickup");
    screen().OnBtnOk();
    EXPECT_TRUE(hazards().enabled());
    EXPECT_FALSE(waiting.enabled());

    // A low gauge makes the refill visible: 0.2 has to become 1.
    hazards().fuelGuage->setFillAmount(0.2f);
    screen().FuelReward();
    EXPECT_FLOAT_EQ(hazards().fuelGuage->fillAmount(), 1.f);

    // The flags are set on both vehicles, so the revive must clear them on the one in play and
    // leave the waiting one as it was.
    hazards().once = hazards().twice = hazards().thrice = true;
    waiting.once = true;
    screen().Revive();
    EXPECT_FALSE(hazards().thrice);
    EXPECT_EQ(hazards().collisionsRemaining->text, "3 more hits");
    EXPECT_TRUE(waiting.once);
}

TEST_F(GameplayScreenTest, MainMenuFromThePauseDialogSendsNoQuitEventAndKeepsPaused) {
    startLevel(4);
    screen().OnBtnPause();
    screen().OnBtnMainMenu();
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
    // Leaving restores the time scale but not the flag, which is static and so goes along to the
    // next scene.
    EXPECT_TRUE(GameConstants::Paused());
    EXPECT_EQ(eventCount("Game Over Screen:Level 4 Failed Navigation: Level 4 Failed and Quit:0"),
              0);
    EXPECT_EQ(
        eventCount("Game Over Screen:Level 4 Complete Navigation: Level 4 Completed and Quit:0"),
        0);
}

TEST_F(GameplayScreenTest, RestartAnalyticsReportsEachSetFlagInTurnAndClearsIt) {
    startLevel(6);
    // Two flags at once show that the reports do not exclude each other: a pause restart and a
    // failed restart are both sent.
    GameConstants::Paused(true);
    GameConstants::LevelFailed(true);
    screen().RestartAnalytics();
    EXPECT_EQ(eventCount("Level Progression:Level 6 Pause Menu: Level 6 Restarted:0"), 1);
    EXPECT_EQ(
        eventCount("Game Over Screen:Level 6 Failed Navigation: Level 6 Failed and Restarted:0"),
        1);
    EXPECT_FALSE(GameConstants::Paused());
    EXPECT_FALSE(GameConstants::LevelFailed());
}

TEST_F(GameplayScreenTest, TheDestroyedScreenHidesItsAdvertIcons) {
    startLevel(2);
    engine::SceneObject& icon = find("Canvas/AdIcon");
    icon.setParent(nullptr);  // an icon that outlives the screen, as the advert layer's do
    engine::scenes().dontDestroyOnLoad(icon);
    EXPECT_TRUE(icon.activeSelf());
    // The load destroys the screen but not the icon, so the icon can go dark only if the screen
    // switches it off on its way out.
    loadScene("Elsewhere", R"({ "objects": [] })");
    EXPECT_FALSE(icon.activeSelf());
}

TEST_F(GameplayScreenTest, UnlimitedFuelNeedsTheAdFacadeAndAWatchedAdvert) {
    int closed = 0;
    // Records the offer type passed on. The hook is static and captures a local by reference, so
    // it is emptied before the test returns.
    MenuRewardHooks::closeOfferAndShowMainPanel = [&](int type) { closed = type; };
    // This scene holds nothing but the screen. Without the ad façade the request must not grant
    // anything, even after 5 s.
    loadScene(
        "Menu",
        R"({ "objects": [ { "name": "Screen", "components": [ { "type": "GamePlayUIManager" } ] } ] })");
    runFrames(1);
    component<GamePlayUIManager>("Screen").ShowFullFuil();
    runSeconds(5);
    EXPECT_FALSE(PrefKeys::UnlimitedPetrol.exists());

    loadAdsScene(R"({ "name": "Screen", "components": [ { "type": "GamePlayUIManager" } ] })");
    startAds();
    component<GamePlayUIManager>("Screen").ShowFullFuil();
    runSeconds(3.1);
    network().watchToEnd();
    // The grant is handed over from the SDK's thread and runs on a later frame, so frames must
    // pass before the preference is read.
    runFrames(2);
    EXPECT_EQ(PrefKeys::UnlimitedPetrol.get(), 1);
    EXPECT_EQ(closed, 5);
    EXPECT_EQ(countLines("**** unlimited petrol unlocked ****"), 1);
    MenuRewardHooks::closeOfferAndShowMainPanel = nullptr;
}

}  // namespace
}  // namespace game
