#include "game/machines/ConstructionMan.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/character/Walker.h"
#include "game/machines/Builder.h"
#include "tests/game/machines/TaskFixture.h"

namespace game {
namespace {

// The worker on flat ground with a stack of cement ahead (+Z) and a builder's wait area behind
// him, a builder of three blocks a second apart that only he starts; `waitAreaOn` says whether
// the wait area is there from the start.
std::string yard(bool waitAreaOn) {
    return std::string(R"(
    {"name": "Ground", "tag": "Terrain", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
    {"name": "Stack", "position": [0, 0, 8], "children": [{"name": "Top Bag", "position": [0, 0.5, 0]}]},
    {"name": "Plant Area", "tag": "Plant Area", "position": [0, 1, 6.5],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 1]}]},
    {"name": "Wait Area", "tag": "Wait Area", "position": [0, 1, -6], "active": )") +
           (waitAreaOn ? "true" : "false") + R"(,
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
       {"type": "Builder", "playOnAwake": false, "interactableTag": "", "delay": 1,
        "_props": "Wait Area/Slots", "_prefab": "prefabs/builder/wall_block"}],
     "children": [{"name": "Marker"}, {"name": "Sign"},
       {"name": "Slots", "children": [{"name": "A"}, {"name": "B", "position": [1, 0, 0]}, {"name": "C", "position": [2, 0, 0]}]}]},
    {"prefab": "prefabs/characters/worker", "name": "Worker",
     "components": [{"type": "ConstructionMan", "cement": "Stack/Top Bag",
       "cementHolder": "Worker/Model/Hips/Torso/Cement Bag", "nextDestination": "Wait Area"}]})";
}

class ConstructionManTest : public testing::TaskTest {
  protected:
    void walkTo(float z, float x = 0.f) {
        find("Worker").transform().setPosition({x, 0.f, z});
        runFrames(3);
    }
    int piecesBuilt() { return component<Builder>("Wait Area").count; }
    engine::Animator& animator() { return component<engine::Animator>("Worker/Model"); }
    bool canWalk() { return component<engine::Walker>("Worker").canControl; }
};

TEST_F(ConstructionManTest,
       InThePlantAreaHeStopsAndPicksTheCementUpThenTheWaitAreaStartsTheBuilder) {
    load(yard(false));
    walkTo(6.5f, 0.9f);
    EXPECT_FALSE(active("Plant Area"));
    EXPECT_FALSE(canWalk()) << "stands while he bends";
    const glm::vec3 facing = find("Worker").transform().forward();
    EXPECT_NEAR(std::atan2(facing.x, facing.z), std::atan2(-0.9f, 1.5f), 0.01f) << "to the stack";
    EXPECT_EQ(animator().currentStateName(), "Pick Up");
    EXPECT_TRUE(active("Stack/Top Bag"));

    runSeconds(0.7);  // the hands close at 0.65 s into the clip
    EXPECT_FALSE(active("Stack/Top Bag"));
    EXPECT_TRUE(active("Worker/Model/Hips/Torso/Cement Bag"));
    EXPECT_TRUE(active("Wait Area"));
    EXPECT_TRUE(canWalk());
    runSeconds(1.0);
    EXPECT_EQ(animator().currentStateName(), "Carry Idle");

    EXPECT_EQ(piecesBuilt(), 0);
    walkTo(-6.f);
    EXPECT_FALSE(active("Wait Area/Marker"));
    EXPECT_TRUE(active("Wait Area/Sign"));
    EXPECT_EQ(piecesBuilt(), 1) << "the first block at once";
    walkTo(0.f);
    walkTo(-6.f);
    runSeconds(0.5);
    EXPECT_EQ(piecesBuilt(), 1) << "walking out and back in builds nothing more";
    runSeconds(0.5);
    EXPECT_EQ(piecesBuilt(), 2) << "the next block a second later";
    EXPECT_TRUE(active("Worker/Model/Hips/Torso/Cement Bag")) << "nothing is reset";
}

// Each area does its own part whatever came first; a level keeps the order by switching the
// wait area on with the pick-up.
TEST_F(ConstructionManTest, TheWaitAreaFirstStartsTheBuilderAndThePickUpStillFollows) {
    load(yard(true));
    walkTo(-6.f);
    EXPECT_EQ(piecesBuilt(), 1);
    EXPECT_FALSE(active("Wait Area/Marker"));
    EXPECT_TRUE(canWalk());

    walkTo(6.5f);
    runSeconds(0.7);
    EXPECT_FALSE(active("Stack/Top Bag"));
    EXPECT_TRUE(active("Worker/Model/Hips/Torso/Cement Bag"));
    EXPECT_EQ(piecesBuilt(), 1) << "not started again";
}

// No clip will call back: he must not be left standing for good.
TEST_F(ConstructionManTest, AWorkerWithoutAnAnimatorTakesTheCementAtOnce) {
    load(yard(false));
    engine::scenes().destroy(component<engine::Animator>("Worker/Model"));
    runFrames(1);
    walkTo(6.5f);
    EXPECT_FALSE(active("Stack/Top Bag"));
    EXPECT_TRUE(active("Wait Area"));
    EXPECT_TRUE(canWalk());
}

TEST_F(ConstructionManTest, AWaitAreaWithoutABuilderOnlyLosesItsMarker) {
    load(yard(true));
    engine::scenes().destroy(component<Builder>("Wait Area"));
    runFrames(1);
    walkTo(-6.f);
    EXPECT_FALSE(active("Wait Area/Marker"));
    EXPECT_TRUE(active("Wait Area"));
}

}  // namespace
}  // namespace game
