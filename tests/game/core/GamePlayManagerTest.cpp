/*
 * Tests how a level is won, lost or runs out of time, along with the clock text and the steering
 * set-up. Apart from the clock test, each case sets its preferences, starts a level through the
 * fixture, then raises events or lets time pass and checks preferences, dialogs and analytics.
 * Ending a level slows time almost to a stop, so tests that continue put the time scale back
 * first.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/core/EventManager.h"
#include "game/core/GameConstants.h"
#include "tests/game/core/GameplayFixture.h"

namespace game {
namespace {

using gameplay_testing::GameplayTest;

// Minutes are floored and seconds are a signed remainder, so -61 s gives minute -2 and second -1,
// and -0.01 s gives minute -1 with its seconds cut to 00.
TEST(ClockText, MinutesRoundDownSecondsKeepTheSignAndDropTheFraction) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case& c : {Case{125.7f, "02:05"}, Case{59.99f, "00:59"}, Case{-0.01f, "-01:00"},
                          Case{0.f, "00:00"}, Case{600.f, "10:00"}, Case{-61.f, "-02:-01"}}) {
        EXPECT_EQ(GamePlayManager::ClockText(c.seconds), c.text) << c.seconds;
    }
}

class LevelManagerTest : public GameplayTest {};

TEST_F(LevelManagerTest, WinningTheHighestOpenLevelOpensTheNextUpToTen) {
    struct Case {
        int level;
        int opened;
        int after;
    };
    // Winning 4 with 7 open changes nothing, since 4 is not the highest; winning 10 stays at 10.
    for (const Case& c : {Case{4, 4, 5}, Case{4, 7, 7}, Case{10, 10, 10}, Case{9, 9, 10}}) {
        PrefKeys::LevelOpened.set(c.opened);
        startLevel(c.level);
        EventManager::Instance->LevelCompleteEvent();
        EXPECT_EQ(PrefKeys::LevelOpened.get(), c.after) << "level " << c.level;
        EXPECT_TRUE(GameConstants::LevelComplete());
        EXPECT_FLOAT_EQ(timeScale(), 0.0001f);
    }
}

TEST_F(LevelManagerTest, TwoWinsWithinTheDelaySendOneEventAWinAndALossSendBoth) {
    startLevel(4);
    EventManager::Instance->LevelCompleteEvent();
    runFrames(1);
    EventManager::Instance->LevelCompleteEvent();
    // The win left the scale at 0.0001, at which game time would hardly advance through the delay.
    engine().time().setTimeScale(1.f);
    runSeconds(0.3);
    EXPECT_EQ(eventCount("Level Progression:Level 4 Successful:0"), 1);

    EventManager::Instance->LevelFailedEvent();
    engine().time().setTimeScale(1.f);
    runSeconds(0.3);
    EXPECT_EQ(eventCount("Level Progression:Level 4 Failed:0"), 1);
    EXPECT_EQ(eventCount("Level Progression:Level 4 Successful:0"), 1);
    EXPECT_TRUE(active("Canvas/LevelComplete"));
    EXPECT_TRUE(active("Canvas/LevelFail"));
}

TEST_F(LevelManagerTest, TimeUpOffersTheDialogUntilTheExtensionIsUsedThenFailsAtOnce) {
    startLevel(5);
    runSeconds(3.1);
    EXPECT_TRUE(active("Canvas/TimeUp"));
    EXPECT_FALSE(active("Canvas/LevelFail"));
    EXPECT_LT(manager().timer, 0.f);
    EXPECT_TRUE(GameConstants::Paused());

    // A static flag, so starting the level again does not clear it.
    GamePlayManager::onceRevived = true;  // granted earlier in this run, in any level
    engine().time().setTimeScale(1.f);    // as every way out of a level leaves it
    startLevel(5);
    runSeconds(3.1);
    EXPECT_FALSE(active("Canvas/TimeUp"));
    EXPECT_TRUE(active("Canvas/LevelFail"));
    EXPECT_EQ(countLines("Fail Portion"), 1);
    EXPECT_TRUE(manager().gameEnded());
}

TEST_F(LevelManagerTest, TheStoredSchemeSetsTheSteeringBeforeTheFirstFrame) {
    struct Case {
        int controls;
        bool tilt;
        bool wheel;
    };
    auto& settings = engine::VehicleSettings::current();
    for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}}) {
        PrefKeys::Controls.set(c.controls);
        startLevel(3);
        EXPECT_EQ(settings.steerByAccelerometer, c.tilt) << c.controls;
        EXPECT_EQ(settings.steerByWheel, c.wheel) << c.controls;
    }
    PrefKeys::Controls.set(3);  // unknown: both stay as the last level left them
    startLevel(3);
    // The case before chose scheme 2, so tilt off and wheel on are what must remain.
    EXPECT_FALSE(settings.steerByAccelerometer);
    EXPECT_TRUE(settings.steerByWheel);
}

// The second start replaces the first level, whose handlers must be gone by then or each count
// would be 2.
TEST_F(LevelManagerTest, ReloadingTheLevelLeavesOneSubscriptionOfEachHandler) {
    startLevel(2);
    startLevel(2);
    EXPECT_EQ(EventManager::LevelCompleteCount(), 1u);
    EXPECT_EQ(EventManager::LevelFailedCount(), 1u);
}

}  // namespace
}  // namespace game
