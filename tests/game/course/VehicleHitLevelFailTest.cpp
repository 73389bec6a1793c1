/*
 * Drives a level's hazards through the gameplay fixture: the fuel drain, the traffic hits that end
 * in a crash, and forbidden ground. The tests start a level, let game time pass or call the
 * handlers directly, then read the gauge, the hit text, the panels and the logged lines. Drain
 * pace depends on the level number, and the rewards act on the same gauge and hit count, so the
 * order of level start, waiting and reward matters in each test.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "game/core/GameConstants.h"
#include "game/course/NonGroundSurface.h"
#include "tests/game/core/GameplayFixture.h"

namespace game {
namespace {

using gameplay_testing::GameplayTest;

class HazardsTest : public GameplayTest {
  protected:
    // The object at the path needs a BoxCollider, because the looked-up component is dereferenced
    // without a check.
    engine::Collider& collider(const std::string& path) {
        return *find(path).getComponent<engine::BoxCollider>();
    }
    // Calls the collision handler directly with nothing but the collider filled in, so a hit lands
    // at an exact moment without any physics contact.
    void hitBy(const std::string& path) {
        engine::Collision c;
        c.collider = &collider(path);
        hazards().onCollisionEnter(c);
    }
    float fuel() { return hazards().fuelGuage->fillAmount(); }
    std::string hitsLeft() { return hazards().collisionsRemaining->text; }
};

// Each case brackets the third step: 0.1 s before it is due two steps have drained, 0.1 s after it
// three. Level 1 steps at 7, 14 and 21 s, so it is read at 20.9 s and 21.1 s; level 5 steps at 0,
// 5 and 10 s and is read at 9.9 s and 10.1 s.
TEST_F(HazardsTest, EachLevelDrainsAtItsOwnPaceAndLevelTenNever) {
    struct Case {
        int level;
        float firstDelay;
        float interval;
    };
    for (const Case& c : {Case{1, 7, 7}, Case{2, 4, 4}, Case{3, 2, 2}, Case{4, 2, 2}, Case{5, 0, 5},
                          Case{6, 0, 3}, Case{7, 0, 4}, Case{9, 0, 4}}) {
        // The delays are counted in game time, so each round begins at scale 1 whatever the one
        // before it left behind.
        engine().time().setTimeScale(1.f);
        startLevel(c.level);
        manager().timer = 130.f;  // level 5 of the test scene is short of time
        runFrames(1);             // the set-up runs with the first frame after the objective's OK
        runSeconds(c.firstDelay + 2 * c.interval - 0.1);
        EXPECT_NEAR(fuel(), 1.f - 2 * VehicleHitLevelFail::kStep, 1e-4f) << "level " << c.level;
        runSeconds(0.2);
        EXPECT_NEAR(fuel(), 1.f - 3 * VehicleHitLevelFail::kStep, 1e-4f) << "level " << c.level;
    }
    startLevel(10);
    runSeconds(60);
    EXPECT_FLOAT_EQ(fuel(), 1.f);
    EXPECT_TRUE(active("Canvas/FuelPanel"));
    // On level 10 a refill must not start a drain either, although it restarts one on levels that
    // have it.
    screen().FuelReward();
    runSeconds(30);
    EXPECT_FLOAT_EQ(fuel(), 1.f);
}

// The gauge changes colour once its fill is at or below 0.4, and the level fails only on the step
// that reaches zero.
TEST_F(HazardsTest, TheTwentyFirstStepTurnsTheGaugeRedAndTheThirtyFourthEmptiesIt) {
    startLevel(10);  // no drain of its own, so only these steps count
    runFrames(1);
    const engine::Color start = hazards().fuelGuage->color;
    for (int i = 0; i < 20; ++i)
        hazards().EmptyFuel();
    EXPECT_GT(fuel(), 0.4f);
    EXPECT_EQ(hazards().fuelGuage->color.r, start.r);
    hazards().EmptyFuel();
    EXPECT_LE(fuel(), 0.4f);
    EXPECT_EQ(hazards().fuelGuage->color, engine::Color::fromBytes(167, 9, 9, 255));
    // With 21 steps taken, these 12 bring the count to 33, the last one that leaves the level
    // running.
    for (int i = 21; i < 33; ++i)
        hazards().EmptyFuel();
    EXPECT_FALSE(active("Canvas/Fuel"));
    hazards().EmptyFuel();
    EXPECT_FLOAT_EQ(fuel(), 0.f);
    EXPECT_TRUE(active("Canvas/Fuel"));
    // Failing all but stops play through the time scale, so later waits in game time would hardly
    // advance.
    EXPECT_FLOAT_EQ(timeScale(), 0.0001f);
    EXPECT_EQ(countLines("**** low fuel level failed ****"), 1);

    screen().FuelReward();  // a full tank stays red
    EXPECT_FLOAT_EQ(fuel(), 1.f);
    EXPECT_EQ(hazards().fuelGuage->color, engine::Color::fromBytes(167, 9, 9, 255));
}

// A refill restarts the one drain at the refill pace instead of adding a second one.
TEST_F(HazardsTest, RefillsNeverStackDrainsAndLevelsSixToNineSlowDown) {
    // Level 6 steps at 0, 3 and 6 s before the refills. Afterwards the old 3 s pace would give
    // four steps in 10.05 s and two stacked drains six, so exactly three proves a single drain at
    // 5 s.
    startLevel(6);
    runSeconds(7);
    screen().FuelReward();
    screen().FuelReward();
    runSeconds(10.05);  // steps at once, at 5 s and at 10 s
    EXPECT_NEAR(fuel(), 1.f - 3 * VehicleHitLevelFail::kStep, 1e-4f);
}

TEST_F(HazardsTest, UnlimitedPetrolStopsTheDrainAndARefillDoesNotStartOne) {
    // Stored before the level starts, so the drain is already ruled out when the level sets itself
    // up.
    PrefKeys::UnlimitedPetrol.set(1);
    startLevel(3);
    runSeconds(20);
    EXPECT_FLOAT_EQ(fuel(), 1.f);
    screen().TimeUpReward();
    screen().FuelReward();
    runSeconds(20);
    EXPECT_FLOAT_EQ(fuel(), 1.f);
}

// Hits come at 0, 2, 3.1 and 6.2 s. The one at 2 s falls inside the three seconds after the first
// and is ignored; the other three take the count from 3 to zero.
TEST_F(HazardsTest, OneHitCountsPerThreeSecondsAndTheThirdCrashesASecondLater) {
    startLevel(6);
    runFrames(1);
    EXPECT_EQ(hitsLeft(), "3 more hits");
    hitBy("Ground");  // not traffic
    EXPECT_EQ(hitsLeft(), "3 more hits");
    hitBy("Traffic");
    runSeconds(2);
    hitBy("Traffic");
    EXPECT_EQ(hitsLeft(), "2 more hits");
    EXPECT_EQ(countLines("**** collisions : 2 ****"), 0);
    runSeconds(1.1);
    hitBy("Traffic");
    EXPECT_EQ(hitsLeft(), "1 more hits");
    runSeconds(3.1);
    hitBy("Traffic");
    EXPECT_EQ(hitsLeft(), "zero hits");
    EXPECT_EQ(countLines("**** collisions : 3 ****"), 1);
    // The crash panel is bracketed around its one-second delay, at 0.9 s and 1.1 s after the third
    // hit.
    runSeconds(0.9);
    EXPECT_FALSE(active("Canvas/Crashed"));
    runSeconds(0.2);
    EXPECT_TRUE(active("Canvas/Crashed"));
    EXPECT_FLOAT_EQ(timeScale(), 0.0001f);

    screen().Revive();
    EXPECT_EQ(hitsLeft(), "3 more hits");
    EXPECT_TRUE(GamePlayUIManager::revived);
    // By now 1.1 + 1.5 = 2.6 s have passed since the third hit, so the next one is ignored even
    // though the count was reset; 0.6 s later, at 3.2 s, a hit counts again.
    runSeconds(1.5);  // the grace of the third hit still runs
    hitBy("Traffic");
    EXPECT_EQ(hitsLeft(), "3 more hits");
    runSeconds(0.6);
    hitBy("Traffic");
    EXPECT_EQ(hitsLeft(), "2 more hits");
}

// Neither a traffic collider nor the pickup's own parking collider may fail the level; the body
// collider does so within the call, with no frame in between.
TEST_F(HazardsTest, ForbiddenGroundFailsThePlayerAtOnceAndIgnoresOtherBodies) {
    startLevel(8);
    auto& verge = component<NonGroundSurface>("Verge");
    verge.onTriggerEnter(collider("Traffic"));
    verge.onTriggerEnter(collider("Pickup/Parking"));
    EXPECT_FALSE(active("Canvas/LevelFail"));
    verge.onTriggerEnter(collider("Pickup/Colliders/Body"));
    EXPECT_TRUE(active("Canvas/LevelFail"));
    EXPECT_TRUE(GameConstants::LevelFailed());
}

}  // namespace
}  // namespace game
