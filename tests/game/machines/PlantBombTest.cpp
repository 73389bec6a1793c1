/*
 * Plays the charge-planting task on a small site: the worker is put into the plant area, the clip
 * sets the charge down, the wait area opens, and entering that starts the blast, which completes
 * the level shortly before it ends. The fixture writes the blast's timeline and loads the site;
 * the tests then move the worker by position and let frames run, so that triggers and timers do
 * the rest.
 */
#include "game/machines/PlantBomb.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/character/Walker.h"
#include "engine/physics/BoxCollider.h"
#include "tests/game/machines/TaskFixture.h"

namespace game {
namespace {

constexpr const char* kCharge = "Worker/Model/Hips/Torso/Right Arm/Right Elbow/Charge";

// The worker with the charge in his hand; the plant area ahead (+Z) with the spot for the charge
// a little to the side and turned, the safe area behind him (off until the charge is down) and
// a blast cut-scene of ten seconds.
std::string blastSite() {
    return std::string(R"(
    {"name": "Ground", "tag": "Terrain", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
    {"name": "Stick", "active": false},
    {"name": "Charge Spot", "position": [0.4, 0, 7.2], "rotation": [0, 30, 0]},
    {"name": "Plant Area", "tag": "Plant Area", "position": [0, 1, 6.5],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 1]}]},
    {"name": "Wait Area", "tag": "Wait Area", "position": [0, 1, -6], "active": false,
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
    {"name": "Blast", "active": false, "components": [{"type": "TimelinePlayer", "timeline": "timelines/ten_seconds"}]},
    {"prefab": "prefabs/characters/worker", "name": "Worker",
     "overrides": [{"object": "Model/Hips/Torso/Right Arm/Right Elbow/Charge", "active": true}],
     "components": [{"type": "PlantBomb", "bomb": ")") +
           kCharge + R"(", "bombPosition": "Charge Spot", "blastCutScene": "Blast",
       "waitArea": "Wait Area", "characterJoystick": "Stick"}]})";
}

class PlantBombTest : public testing::TaskTest {
  protected:
    void SetUp() override {
        // The site's Blast object names this timeline, so the file has to exist before the load.
        writeAsset("timelines/ten_seconds.json", R"({ "duration": 10, "tracks": [] })");
        load(blastSite());
    }
    // Puts him there in one jump; the three frames let the trigger report him and PlantBomb react,
    // and they count towards any time measured afterwards.
    void walkTo(float z) {
        find("Worker").transform().setPosition({0.f, 0.f, z});
        runFrames(3);
    }
    bool canWalk() { return component<engine::Walker>("Worker").canControl; }
};

TEST_F(PlantBombTest, SwitchedOnItShowsTheWalkingStick) {
    EXPECT_TRUE(active("Stick"));
}

TEST_F(PlantBombTest, InThePlantAreaHeSquatsAndSetsTheChargeDownThenWalksToSafety) {
    walkTo(6.5f);
    EXPECT_FALSE(active("Plant Area"));
    EXPECT_FALSE(find("Plant Area").getComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(active("Stick"));
    EXPECT_FALSE(canWalk()) << "keys do not walk him while he squats";
    EXPECT_EQ(component<engine::Animator>("Worker/Model").currentStateName(), "Plant");
    EXPECT_FALSE(active("Wait Area"));

    // walkTo already ran three frames, 0.05 s, so this reaches about 0.9 s, just past the touch at
    // 0.8.
    runSeconds(0.85);  // it touches the ground 0.8 s into the clip
    engine::SceneObject* charge = engine::scenes().find("Charge");
    ASSERT_NE(charge, nullptr) << "left in the world, no longer in his hand";
    EXPECT_EQ(charge->parent(), nullptr);
    // x and the turn are those of Charge Spot, 0.4 and 30 degrees, while height and z are only
    // held to a range.
    EXPECT_NEAR(charge->transform().position().x, 0.4f, 1e-4f);
    EXPECT_LT(charge->transform().position().y, 0.35f) << "set down, not dropped from his waist";
    EXPECT_NEAR(charge->transform().position().z, 7.f, 0.5f) << "where his hand put it";
    EXPECT_NEAR(charge->transform().localEulerAngles().y, 30.f, 0.1f);
    EXPECT_TRUE(active("Wait Area"));
    EXPECT_TRUE(active("Stick"));
    EXPECT_TRUE(canWalk());
    runSeconds(2.0);
    EXPECT_NEAR(charge->transform().position().x, 0.4f, 1e-4f) << "stays put as he walks off";
}

// No clip will call back: the charge goes down at once and he walks on.
TEST_F(PlantBombTest, ACharacterWithoutAnAnimatorSetsTheChargeDownAtOnce) {
    engine::scenes().destroy(component<engine::Animator>("Worker/Model"));
    runFrames(1);
    walkTo(6.5f);
    EXPECT_NE(engine::scenes().find("Charge"), nullptr);
    EXPECT_TRUE(active("Wait Area"));
    EXPECT_TRUE(canWalk());
}

TEST_F(PlantBombTest, TheWaitAreaPlaysTheBlastAndATenSecondBlastCompletesTheLevelAtNinePointSix) {
    walkTo(6.5f);
    // The wait area stays off until the charge is down, so the clip has to pass that point before
    // he walks there.
    runSeconds(2.0);
    walkTo(-6.f);
    EXPECT_TRUE(active("Blast"));
    EXPECT_FALSE(active("Wait Area"));
    EXPECT_FALSE(active("Stick"));
    EXPECT_FALSE(canWalk()) << "he watches";
    // Two of the three frames in walkTo have already run on the blast's clock: 9.6 - 0.033 leaves
    // about 9.57 s.
    EXPECT_NEAR(secondsUntilComplete(12.0), 9.6 - 2.0 / 60.0, 0.03);
    EXPECT_TRUE(active("Blast")) << "still playing its last moments";
    // Runs on past the end of the ten-second blast, so a second completion there would be counted.
    runSeconds(2.0);
    EXPECT_EQ(completions(), 1);
}

}  // namespace
}  // namespace game
