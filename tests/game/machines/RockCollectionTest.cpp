/*
 * Teleports rocks into trigger zones and checks the count they share, the counter text and the
 * moment the level completes. The fixture loads the yard and subscribes ear to the level-complete
 * event; bring then carries one item in and out, with frames run at both ends so that the physics
 * step reports the overlap. The third rock completes the level at once in a zone without an end
 * camera, and through the closing shot in one that has it.
 */
#include "game/machines/RockCollection.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/RigidBody.h"
#include "game/core/EventManager.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Two collection zones side by side and a third that ends on a closing shot, a group of three
// rocks and a stray, all waiting off to the side until the test drops them into a zone.
constexpr const char* kYard = R"({"objects": [
  {"name": "Events", "components": [{"type": "EventManager"}]},
  {"name": "Zone A", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3]},
    {"type": "RockCollection", "_countText": "Counter/Left"}]},
  {"name": "Zone B", "position": [10, 0, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3]}, {"type": "RockCollection"}]},
  {"name": "Zone C", "position": [-10, 0, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3]},
    {"type": "RockCollection", "_endCamera": "End Shot"}]},
  {"name": "End Shot", "active": false, "components": [
    {"type": "GameEndCamera", "levelComplete": true, "wait": 3}]},
  {"name": "Counter", "active": false, "children": [
    {"name": "Left", "components": [{"type": "TextLabel", "text": ""}]}]},
  {"name": "Rocks", "children": [
    {"name": "Rock 1", "tag": "Rock", "position": [0, 0, 30], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
    {"name": "Rock 2", "tag": "Rock", "position": [2, 0, 30], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
    {"name": "Rock 3", "tag": "Rock", "position": [4, 0, 30], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}]},
  {"name": "Crate", "position": [6, 0, 30], "components": [
    {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}
]})";

// A number rather than a flag, so completing twice would show.
struct LevelEar {
    int completed = 0;
    void Completed() { ++completed; }
};

class RockCollectionTest : public testing_support::GameTest {
  protected:
    // Loading also clears the shared rock count, so each test starts from zero whatever ran
    // before.
    void SetUp() override {
        loadScene("Yard", kYard);
        EventManager::SubscribeLevelComplete(handler());
        runFrames(1);
    }
    // The subscription points at ear, a member of this fixture, so it has to end before ear does;
    // the destructor body runs while the members are still alive.
    ~RockCollectionTest() override { EventManager::UnsubscribeLevelComplete(handler()); }
    // Built anew for both calls from the same object and method, so the two name the same
    // subscription.
    EventManager::Handler handler() {
        return EventManager::Handler::of<LevelEar, &LevelEar::Completed>(&ear);
    }
    // Into a zone and back out, through the physics step.
    void bring(const std::string& item, const std::string& zone = "Zone A") {
        auto& rb = component<engine::RigidBody>(item);
        rb.teleport(find(zone).transform().position(), glm::quat(1, 0, 0, 0));
        runFrames(3);
        // Clear of the zones and of the items waiting at z 30, so the next item finds the zone
        // empty.
        rb.teleport({0, 0, 60}, glm::quat(1, 0, 0, 0));
        runFrames(3);
    }
    std::string left() { return component<engine::TextLabel>("Counter/Left").text; }

    LevelEar ear;
};

TEST_F(RockCollectionTest, AGroupOfThreeCountsDownTwoOneNoneAndCompletesAtTheThird) {
    bring("Crate");
    EXPECT_FALSE(find("Counter").activeSelf()) << "only rocks count";
    bring("Rocks/Rock 1");
    EXPECT_TRUE(find("Counter").activeSelf());
    EXPECT_EQ(left(), "2");
    bring("Rocks/Rock 2");
    EXPECT_EQ(left(), "1");
    EXPECT_EQ(ear.completed, 0);
    bring("Rocks/Rock 3");
    EXPECT_EQ(left(), "0");
    EXPECT_EQ(ear.completed, 1) << "a zone without an end camera completes at once";
    EXPECT_FALSE(find("End Shot").activeSelf()) << "another zone's shot stays off";
    // The three under Rocks; the Crate that passed through first is not among them.
    EXPECT_EQ(component<RockCollection>("Zone A").totalPickables, 3);
}

// Completing freezes play, so the closing shot runs first and completes the level when it ends.
TEST_F(RockCollectionTest, WithAnEndCameraTheLastRockRollsTheShotAndTheShotCompletes) {
    bring("Rocks/Rock 1", "Zone C");
    bring("Rocks/Rock 2", "Zone C");
    EXPECT_FALSE(find("End Shot").activeSelf());
    bring("Rocks/Rock 3", "Zone C");
    EXPECT_TRUE(find("End Shot").activeSelf());
    EXPECT_EQ(ear.completed, 0);
    // bring has already used up to six frames, 0.1 s, of the shot's 3 s wait: 2.7 more stays under
    // it at 2.8, and the last 0.3 passes it at 3.1.
    runSeconds(2.7);
    EXPECT_EQ(ear.completed, 0);
    runSeconds(0.3);
    EXPECT_EQ(ear.completed, 1);
}

TEST_F(RockCollectionTest, ACountedRockComingBackInIsNotCountedAgain) {
    bring("Rocks/Rock 1");
    EXPECT_EQ(find("Rocks/Rock 1").tag(), "");
    // Three entries in all, two into Zone A and one into Zone B, still count as one, so a zone's
    // own memory of a rock would not be enough.
    bring("Rocks/Rock 1");
    bring("Rocks/Rock 1", "Zone B");
    EXPECT_EQ(RockCollection::count(), 1);
    EXPECT_EQ(left(), "2");
}

// The count belongs to the level: every zone adds to it, and a level load starts it again.
TEST_F(RockCollectionTest, ZonesShareOneCountThatALevelLoadClears) {
    // Zone B has no counter text, so the 1 that Zone A shows after its own first rock, 3 - 2, has
    // to include this one.
    bring("Rocks/Rock 1", "Zone B");
    bring("Rocks/Rock 2");
    EXPECT_EQ(RockCollection::count(), 2);
    EXPECT_EQ(left(), "1");
    loadScene("Yard", kYard);
    EXPECT_EQ(RockCollection::count(), 0);
}

}  // namespace
}  // namespace game
