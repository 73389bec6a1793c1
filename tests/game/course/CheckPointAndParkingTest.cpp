/*
 * Drives a player body through a small course by teleporting it, then checks what the scene's
 * triggers did. Entering an open checkpoint removes it and opens the next one, while the last in a
 * route stays and raises level complete. The same moves show who owns the shared pointers, and
 * what a parking spot does to the car. Results are read from the active state of scene objects and
 * from a counter subscribed to EventManager, whose subscription has to be undone after every test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "game/core/EventManager.h"
#include "game/course/TargetLookAt.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Two routes (three checkpoints and one), two parking spots, a pointer and a player body that is
// moved from place to place. Everything floats above nothing, so only the moves count.
constexpr const char* kCourse = R"({
  "objects": [
    {"name": "Events", "components": [{"type": "EventManager"}]},
    {"name": "Route", "children": [
      {"name": "CP1", "position": [0, 0, 10], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}, {"type": "CheckPoint"},
        {"type": "PointerTarget", "pointer": "Route Pointer"}]},
      {"name": "CP2", "active": false, "position": [0, 0, 20], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}, {"type": "CheckPoint"},
        {"type": "PointerTarget", "pointer": "Route Pointer"}]},
      {"name": "CP3", "active": false, "position": [0, 0, 30], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}, {"type": "CheckPoint"}]}
    ]},
    {"name": "Single", "children": [
      {"name": "Only", "position": [50, 0, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}, {"type": "CheckPoint"},
        {"type": "PointerTarget", "pointer": "Pointer"}]}
    ]},
    {"name": "Pointer", "active": false, "components": [{"type": "TargetLookAt"}]},
    {"name": "Route Pointer", "active": false, "components": [{"type": "TargetLookAt"}]},
    {"name": "Next", "active": false},
    {"name": "Spot", "position": [-50, 0, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]},
      {"type": "Parking", "stopVehicleOnEnter": false, "showNextObjective": true,
       "nextObjective": "Next"}]},
    {"name": "SnapSpot", "position": [-80, 0, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [6, 6, 6]},
      {"type": "Parking", "resetVehiclePosition": true}]},
    {"name": "Car", "tag": "Player", "position": [0, 0, -20], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [1, 1, 1]}],
     "children": [{"name": "ParkVolume", "tag": "Parking", "components": [
       {"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]}]}]}
  ]
})";

// Counts calls instead of setting a flag, so a completion raised twice would show up as 2.
struct CompletionEar {
    int heard = 0;
    void Heard() { ++heard; }
};

class CourseTest : public testing_support::GameTest {
  protected:
    // The one frame at the end lets the scene settle: by then the active PointerTargets have
    // claimed their pointers, and the pointer tests read that state without running a frame first.
    void SetUp() override {
        loadScene("Course", kCourse);
        EventManager::SubscribeLevelComplete(handler());
        runFrames(1);
    }
    // The destructor body runs before members are destroyed, so the subscription, which holds the
    // address of ear, is gone before ear is.
    ~CourseTest() override { EventManager::UnsubscribeLevelComplete(handler()); }
    // Built anew on each call from the same object and method, so the value passed to unsubscribe
    // matches the one that was subscribed.
    EventManager::Handler handler() {
        return EventManager::Handler::of<CompletionEar, &CompletionEar::Heard>(&ear);
    }
    engine::RigidBody& car() { return component<engine::RigidBody>("Car"); }
    // A teleport jumps, touching nothing between start and goal, so a checkpoint can be skipped on
    // purpose. Velocity is cleared so the car stays where it was put during the three frames in
    // which the triggers react.
    void driveTo(glm::vec3 at) {
        car().teleport(at, glm::quat(1.f, 0.f, 0.f, 0.f));
        car().setVelocity({0.f, 0.f, 0.f});
        runFrames(3);
    }
    // Asks whether the path still leads to an object. Use it where the object may be gone, since
    // activeSelf() needs one to ask.
    bool there(const std::string& path) { return engine().scenes().find(path) != nullptr; }

    CompletionEar ear;
};

TEST_F(CourseTest, ARouteOfThreeCompletesOnlyAtTheThird) {
    driveTo({0, 0, 10});
    EXPECT_FALSE(there("Route/CP1"));
    EXPECT_TRUE(find("Route/CP2").activeSelf());
    EXPECT_FALSE(find("Route/CP3").activeSelf());
    // Jumps from z 10 to z 30, over CP2 at z 20. CP3 is still inactive, so its trigger must not
    // answer.
    driveTo({0, 0, 30});
    EXPECT_EQ(ear.heard, 0) << "the third is not open yet";
    driveTo({0, 0, 20});
    EXPECT_TRUE(find("Route/CP3").activeSelf());
    EXPECT_EQ(ear.heard, 0);
    // The car has to arrive again: at z 20 its box ends at 20.5, well short of CP3's trigger,
    // which begins at 28.5.
    driveTo({0, 0, 30});
    EXPECT_EQ(ear.heard, 1);
    EXPECT_TRUE(there("Route/CP3")) << "the last checkpoint stays";
}

TEST_F(CourseTest, ARouteOfOneCompletesWhenReachedAndTheCheckpointRemains) {
    driveTo({50, 0, 0});
    EXPECT_EQ(ear.heard, 1);
    EXPECT_TRUE(there("Single/Only"));
}

TEST_F(CourseTest, ThePointerShowsAndFacesItsTargetWhileTheTargetIsActive) {
    EXPECT_TRUE(find("Pointer").activeSelf());
    EXPECT_EQ(component<TargetLookAt>("Pointer").target.get(), &find("Single/Only"));
    runFrames(1);
    const glm::vec3 forward = find("Pointer").transform().forward();
    EXPECT_NEAR(forward.x, 1.f, 1e-4f);
    // No frame runs before the next checks, so the pointer must be let go during setActive itself.
    find("Single/Only").setActive(false);
    EXPECT_FALSE(find("Pointer").activeSelf());
    EXPECT_EQ(component<TargetLookAt>("Pointer").target.get(), nullptr);
}

TEST_F(CourseTest, AlongARouteThePointerMovesOnToTheNextCheckpoint) {
    EXPECT_EQ(component<TargetLookAt>("Route Pointer").target.get(), &find("Route/CP1"));
    // Two things happen to one pointer here: CP1 gives it up and CP2 claims it. Whatever their
    // order, the release must not undo the claim.
    driveTo({0, 0, 10});
    EXPECT_TRUE(find("Route Pointer").activeSelf()) << "the reached checkpoint took the pointer";
    EXPECT_EQ(component<TargetLookAt>("Route Pointer").target.get(), &find("Route/CP2"));
    driveTo({0, 0, 20});
    EXPECT_FALSE(find("Route Pointer").activeSelf()) << "the third checkpoint points nowhere";
    EXPECT_EQ(component<TargetLookAt>("Route Pointer").target.get(), nullptr);
}

TEST_F(CourseTest, AParkingSpotWithoutStoppingStillOpensTheNextObjectiveAndFiresOnce) {
    car().setVelocity({0.f, 0.f, 0.f});
    driveTo({-50, 0, 0});
    EXPECT_TRUE(find("Next").activeSelf());
    EXPECT_FALSE(find("Spot").activeSelf());
    EXPECT_FALSE(car().isKinematic);
    // At 2 m/s the 0.2 m checked below takes 0.1 s, so a car that had been frozen or slowed to a
    // halt would fall short.
    car().setVelocity({0.f, 0.f, 2.f});
    runFrames(10);
    EXPECT_GT(find("Car").transform().position().z, 0.2f) << "the car was not stopped";
}

TEST_F(CourseTest, AStoppingSpotFreezesTheCarAndSnapsItOntoTheSpotKeepingItsHeight) {
    // Off centre by -1.5 in x, 1.5 in y and 2 in z, yet inside a trigger that reaches 3 each way.
    // Afterwards x and z must be the spot's own, -80 and 0, while y keeps its 1.5.
    driveTo({-81.5f, 1.5f, 2.f});
    EXPECT_TRUE(car().isKinematic);
    const glm::vec3 at = find("Car").transform().position();
    EXPECT_NEAR(at.x, -80.f, 1e-4f);
    EXPECT_NEAR(at.z, 0.f, 1e-4f);
    EXPECT_NEAR(at.y, 1.5f, 1e-4f);
    EXPECT_FALSE(find("SnapSpot").activeSelf());
}

}  // namespace
}  // namespace game
