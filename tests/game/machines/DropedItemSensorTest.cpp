/*
 * Checks that a rock landing in a trigger volume raises the level-failed event about a second
 * later, and that an untagged crate raises none. Each test loads the scene, teleports bodies into
 * the trigger and lets game time run, while a subscribed handler counts the failures. The handler
 * points into the fixture, so it has to be unsubscribed before the fixture goes.
 */
#include "game/machines/DropedItemSensor.h"

#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "game/core/EventManager.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// A sensor across the bottom of a ravine; a rock and an untagged crate above it.
constexpr const char* kRavine = R"({"objects": [
  {"name": "Events", "components": [{"type": "EventManager"}]},
  {"name": "Ravine", "position": [0, -5, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [20, 2, 6]}, {"type": "DropedItemSensor"}]},
  {"name": "Rocks", "children": [
    {"name": "Rock 1", "tag": "Rock", "position": [0, 5, 0], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
    {"name": "Rock 2", "tag": "Rock", "position": [3, 5, 0], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}]},
  {"name": "Crate", "position": [-3, 5, 0], "components": [
    {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}
]})";

struct FailEar {
    int failed = 0;
    void Failed() { ++failed; }
};

class DropedItemSensorTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        loadScene("Ravine", kRavine);
        EventManager::SubscribeLevelFailed(handler());
        runFrames(1);
    }
    ~DropedItemSensorTest() override { EventManager::UnsubscribeLevelFailed(handler()); }
    EventManager::Handler handler() {
        return EventManager::Handler::of<FailEar, &FailEar::Failed>(&ear);
    }
    // The target is the centre of the trigger, which spans y -6 to -4. Gravity is off for the
    // items, so nothing pulls them out again while the two frames let physics report the contact.
    void drop(const std::string& item) {
        component<engine::RigidBody>(item).teleport({0, -5, 0}, glm::quat(1, 0, 0, 0));
        runFrames(2);
    }

    FailEar ear;
};

TEST_F(DropedItemSensorTest, ADroppedRockFailsTheLevelOneSecondLater) {
    drop("Rocks/Rock 1");
    runSeconds(0.9);
    EXPECT_EQ(ear.failed, 0);
    runSeconds(0.15);
    EXPECT_EQ(ear.failed, 1);
}

TEST_F(DropedItemSensorTest, AnUntaggedItemIsIgnored) {
    drop("Crate");
    runSeconds(2);
    EXPECT_EQ(ear.failed, 0);
}

TEST_F(DropedItemSensorTest, EachDroppedRockRaisesTheFailureOnce) {
    drop("Rocks/Rock 1");
    drop("Rocks/Rock 2");
    // The second drop neither restarts nor replaces the first one's delay: 1.1 seconds after it
    // both have run out, and each has raised its own failure.
    runSeconds(1.1);
    EXPECT_EQ(ear.failed, 2);
}

}  // namespace
}  // namespace game
