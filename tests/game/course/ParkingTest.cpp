/*
 * Tests parking from the sensors of one bay up to a whole convoy. In the bay tests, bodies
 * teleported into two sensors raise a count shared by both; at two, a bar fills for two seconds,
 * the bay disappears and level complete follows three seconds later. The convoy tests skip the
 * sensors and call OnParking directly, then check how each parked car is stripped and mounted on
 * the trailer and control passes to the next vehicle. The count and the event subscription are
 * static, so they outlive a scene and must be reset or undone between attempts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/EventManager.h"
#include "game/course/ParkingCollider.h"
#include "game/course/ParkingManager.h"
#include "game/machines/TruckLoader.h"
#include "tests/game/core/GameplayFixture.h"

namespace game {
namespace {

// A bay off the test course, above the ground: its sensors wait for a "Front" and a "Back" part,
// two loose bodies that start beside the bay and are moved in and out.
constexpr const char* kBay = R"(
    {"name": "Parking Manager", "components": [{"type": "ParkingManager", "_finalparking": true}]},
    {"name": "Bay", "position": [150, 5, 0], "children": [
      {"name": "SensorFront", "tag": "Front", "position": [0, 0, 3], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "ParkingCollider"}]},
      {"name": "SensorBack", "tag": "Back", "position": [0, 0, -3], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "ParkingCollider"}]}
    ]},
    {"name": "Front", "tag": "Front", "position": [170, 5, 3], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
    {"name": "Front2", "tag": "Front", "position": [172, 5, 3], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
    {"name": "Back", "tag": "Back", "position": [174, 5, -3], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}
)";

// A count rather than a flag, because the convoy test relies on exactly one completion among three
// parks.
struct CompletionEar {
    int heard = 0;
    void Heard() { ++heard; }
};

class ParkingTest : public gameplay_testing::GameplayTest {
  protected:
    // Runs before ear is destroyed, so EventManager is not left with a handler that points at a
    // dead member.
    ~ParkingTest() override { EventManager::UnsubscribeLevelComplete(handler()); }

    // May be called twice in one test to act as a restart. Unsubscribing first keeps a single
    // subscription; with two, one completion could be heard twice.
    void start(const std::string& extra = kBay) {
        startLevel(10, true, extra);
        EventManager::UnsubscribeLevelComplete(handler());
        EventManager::SubscribeLevelComplete(handler());
        // The gameplay scene's bar is drawn empty; the test screen's image starts full.
        screen().parkingProgressBar->setFillAmount(0.f);
    }
    EventManager::Handler handler() {
        return EventManager::Handler::of<CompletionEar, &CompletionEar::Heard>(&ear);
    }
    // Gravity is off and velocity is cleared, so a part stays where it was put and holds its
    // sensor as time runs. The two frames let the sensors react, and they also count towards the
    // two-second hold.
    void moveTo(const std::string& part, glm::vec3 at) {
        auto& rb = component<engine::RigidBody>(part);
        rb.teleport(at, glm::quat(1.f, 0.f, 0.f, 0.f));
        rb.setVelocity({0.f, 0.f, 0.f});
        runFrames(2);
    }
    // The bay's position plus the sensor's offset: (150, 5, 0) and (0, 0, 3). The sensors span z 2
    // to 4 and -4 to -2, so a part half a metre wide touches only one of them.
    void intoFront(const std::string& part = "Front") { moveTo(part, {150, 5, 3}); }
    void intoBack() { moveTo("Back", {150, 5, -3}); }
    void away(const std::string& part) { moveTo(part, {180, 5, 0}); }
    float fill() { return screen().parkingProgressBar->fillAmount(); }
    bool barShown() { return find("Canvas/ParkingPanel").activeSelf(); }
    // The bay is removed when its fill completes, so its absence is how these tests see a finished
    // park.
    bool bayThere() { return engine().scenes().find("Bay") != nullptr; }

    CompletionEar ear;
};

TEST_F(ParkingTest, BothSensorsHeldForTwoSecondsCompleteTheBayAndTheLevelThreeSecondsLater) {
    start();
    intoFront();
    EXPECT_EQ(ParkingCollider::occupied(), 1);
    EXPECT_FALSE(barShown());
    intoBack();
    EXPECT_EQ(ParkingCollider::occupied(), 2);
    EXPECT_TRUE(barShown());
    runSeconds(1.8);
    // 1.8 of 2 seconds is 0.90, and the frames run inside intoBack() add a little. The tolerance
    // accepts 0.90 to 0.96, which is still short of full.
    EXPECT_NEAR(fill(), 0.93f, 0.03f);
    EXPECT_TRUE(bayThere());
    runSeconds(0.2);
    EXPECT_FALSE(bayThere());
    EXPECT_FALSE(barShown());
    EXPECT_FLOAT_EQ(fill(), 0.f);
    // Both parts are still standing where the sensors were, so the count is cleared with the bay
    // and not by anyone leaving.
    EXPECT_EQ(ParkingCollider::occupied(), 0);
    // The three seconds start when the bay goes: nothing may be heard at 2.8, and one completion
    // must be at 3.1.
    runSeconds(2.8);
    EXPECT_EQ(ear.heard, 0);
    runSeconds(0.3);
    EXPECT_EQ(ear.heard, 1);
}

TEST_F(ParkingTest, LeavingASensorAtOnePointNineSecondsEmptiesTheBarAndTheFillStartsAgain) {
    start();
    intoFront();
    intoBack();
    runSeconds(1.9);
    // Only the back part leaves. The front stays in its sensor throughout, so the count falls to 1
    // and one re-entry is enough to start the fill again.
    away("Back");
    EXPECT_FLOAT_EQ(fill(), 0.f);
    EXPECT_FALSE(barShown());
    EXPECT_EQ(ParkingCollider::occupied(), 1);
    runSeconds(1.0);
    EXPECT_TRUE(bayThere());
    intoBack();
    // Had the bar kept its 1.9 seconds, another 1.5 would make 3.4 and the bay would be gone.
    // Starting from empty it needs the further 0.6 to pass two seconds.
    runSeconds(1.5);
    EXPECT_TRUE(bayThere()) << "a re-entry fills from empty";
    runSeconds(0.6);
    EXPECT_FALSE(bayThere());
}

TEST_F(ParkingTest, TheSharedCountStaysWithinZeroAndTwo) {
    start();
    intoFront();
    intoFront("Front2");  // two bodies in one sensor count twice: the bar fills
    EXPECT_EQ(ParkingCollider::occupied(), 2);
    EXPECT_TRUE(barShown());
    // A third body enters while the count is already 2, and it must not become 3.
    intoBack();
    EXPECT_EQ(ParkingCollider::occupied(), 2);
    // Three bodies leave against a count of 2, so the last departure finds it at 0 already.
    away("Back");
    away("Front");
    away("Front2");
    EXPECT_EQ(ParkingCollider::occupied(), 0);
    // A leave with nothing inside: the count cannot go below 0.
    intoBack();
    away("Back");
    away("Back");
    EXPECT_EQ(ParkingCollider::occupied(), 0);
    // One entry giving exactly 1 shows the surplus departures left no debt behind; a count stored
    // below zero would still be short here.
    intoFront();
    EXPECT_EQ(ParkingCollider::occupied(), 1);
    EXPECT_FALSE(barShown());
}

// A restart while both sensors are held: the new attempt starts from an empty count.
TEST_F(ParkingTest, ARestartInTheBayLeavesNoTrace) {
    start();
    intoFront();
    intoBack();
    runSeconds(1.0);
    // Reloads the scene while the count is 2 and the bar is half full, with no part having left
    // its sensor.
    start();
    EXPECT_EQ(ParkingCollider::occupied(), 0);
    intoFront();
    // Longer than the two-second fill. If any of the old count had survived, the front part alone
    // would have brought it to two and finished the bay.
    runSeconds(3.0);
    EXPECT_TRUE(bayThere());
    EXPECT_FALSE(barShown());
    intoBack();
    runSeconds(2.1);
    EXPECT_FALSE(bayThere());
}

// Three vehicles of one convoy, the truck last; each park is reported to the manager as the bay
// would report it.
constexpr const char* kConvoy = R"json(
    {"name": "Ramp"},
    {"name": "ChaseCam", "components": [{"type": "ChaseCamera"}]},
    {"name": "Loader", "components": [
      {"type": "ParkingManager"},
      {"type": "TruckLoader", "vehicles": ["Car0", "Car1", "Truck"],
       "vehicleParkings": ["P0", "P1", "P2"], "ramp": "Ramp", "vehicleCamera": "ChaseCam"}]},
    {"name": "P0", "active": false}, {"name": "P1", "active": false}, {"name": "P2", "active": false},
    {"name": "Car0", "position": [100, 5, 50], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "VehicleController"}],
     "children": [{"name": "Colliders", "components": [{"type": "BoxCollider"}]},
                  {"name": "Wheel Colliders"}, {"name": "Body"},
                  {"name": "Chassis Joint(Clone)", "components": [{"type": "RigidBody"},
                     {"type": "ConfigurableJoint", "connectedBody": "Car0"}]}]},
    {"name": "Car1", "position": [110, 5, 50], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "VehicleController"}],
     "children": [{"name": "Colliders", "components": [{"type": "BoxCollider"}]},
                  {"name": "Wheel Colliders"}, {"name": "Body"}]},
    {"name": "Truck", "position": [120, 5, 50], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "VehicleController"}],
     "children": [{"name": "Model_Trailer", "children": [{"name": "Mount", "position": [0, 1, -4]}]}]}
)json";

// Reuses start() and the completion counter, but with a convoy scene that has no bay, so the
// moving helpers above do not apply here.
class ConvoyTest : public ParkingTest {
  protected:
    TruckLoader& convoy() { return component<TruckLoader>("Loader"); }
    // False both when control is switched off and when the controller is missing. A mounted car is
    // also found under a new path, below the trailer's mount.
    bool controllable(const std::string& path) {
        auto* c = find(path).getComponent<engine::VehicleController>();
        return c && c->canControl;
    }
    // Needs a RigidBody on the object, so ask only about vehicles that have not been mounted:
    // mounting removes the body.
    bool frozen(const std::string& path) { return component<engine::RigidBody>(path).isKinematic; }
};

TEST_F(ConvoyTest, TwoParksMountTheCarsOnTheTrailerAndTheThirdEndsTheLevel) {
    start(kConvoy);
    EXPECT_TRUE(controllable("Car0"));
    EXPECT_FALSE(frozen("Car0"));
    EXPECT_FALSE(controllable("Car1"));
    EXPECT_TRUE(frozen("Truck"));
    EXPECT_TRUE(find("P0").activeSelf());
    EXPECT_FALSE(find("P1").activeSelf());

    // This manager does not set _finalparking, unlike the one in kBay, yet the last park of the
    // convoy still has to end the level.
    component<ParkingManager>("Loader").OnParking();
    runFrames(1);
    EXPECT_EQ(convoy().vehicleNo, 1);
    EXPECT_EQ(find("Truck/Model_Trailer/Mount/Car0").parent(), &find("Truck/Model_Trailer/Mount"));
    // A mounted car is cargo: body, controller and colliders must go, or it would still act as a
    // vehicle of its own on the trailer. Its visible Body child stays.
    EXPECT_EQ(find("Truck/Model_Trailer/Mount/Car0").getComponent<engine::RigidBody>(), nullptr);
    EXPECT_EQ(find("Truck/Model_Trailer/Mount/Car0").getComponent<engine::VehicleController>(),
              nullptr);
    EXPECT_EQ(find("Truck/Model_Trailer/Mount/Car0").findChild("Colliders"), nullptr);
    EXPECT_NE(find("Truck/Model_Trailer/Mount/Car0").findChild("Body"), nullptr);
    // The joint sits on a child and is tied to Car0's body, so the clean-up has to reach below the
    // car's root, to the child's own body as well.
    engine::SceneObject& chassis = find("Truck/Model_Trailer/Mount/Car0/Chassis Joint(Clone)");
    EXPECT_EQ(chassis.getComponent<engine::RigidBody>(), nullptr);
    EXPECT_EQ(chassis.getComponent<engine::ConfigurableJoint>(), nullptr);
    // Mounting keeps the world position. The mount is at x 120, so the car's local x becomes -20
    // while its world x stays 100.
    EXPECT_NEAR(find("Truck/Model_Trailer/Mount/Car0").transform().position().x, 100.f, 1e-3f);
    EXPECT_TRUE(controllable("Car1"));
    EXPECT_TRUE(find("P1").activeSelf());
    EXPECT_NE(engine().scenes().find("Ramp"), nullptr) << "the truck is not next yet";

    // Car1 is the last car before the truck, so this park also removes the ramp and hands the
    // chase camera to the truck.
    component<ParkingManager>("Loader").OnParking();
    runFrames(1);
    EXPECT_EQ(engine().scenes().find("Ramp"), nullptr);
    EXPECT_EQ(find("Truck/Model_Trailer/Mount/Car1").parent(), &find("Truck/Model_Trailer/Mount"));
    EXPECT_TRUE(controllable("Truck"));
    EXPECT_FALSE(frozen("Truck"));
    EXPECT_TRUE(find("P2").activeSelf());
    EXPECT_EQ(component<engine::ChaseCamera>("ChaseCam").playerVehicle.get(), &find("Truck"));

    // The third park has nothing to mount and starts the three-second wait for the end of the
    // level.
    component<ParkingManager>("Loader").OnParking();
    runSeconds(2.9);
    EXPECT_EQ(ear.heard, 0);
    runSeconds(0.2);
    // Exactly 1 also clears the first two parks: they came only a frame or so earlier, so
    // completions of their own would have been heard by now.
    EXPECT_EQ(ear.heard, 1);
    EXPECT_EQ(convoy().vehicleNo, 3);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The truck is both first and last in the list. No vehicleCamera is named either, so the loader
// has to manage without one.
constexpr const char* kTruckOnly = R"(
    {"name": "Ramp"},
    {"name": "Loader", "components": [
      {"type": "ParkingManager"},
      {"type": "TruckLoader", "vehicles": ["Truck"], "vehicleParkings": ["P0"], "ramp": "Ramp"}]},
    {"name": "P0", "active": false},
    {"name": "Truck", "position": [120, 5, 50], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "VehicleController"}],
     "children": [{"name": "Model_Trailer", "children": [{"name": "Mount"}]}]}
)";

// A convoy of one is the truck alone: driven at once, and its park is the final one.
TEST_F(ConvoyTest, ATruckAloneIsDrivenAtOnceAndItsParkEndsTheLevel) {
    start(kTruckOnly);
    EXPECT_TRUE(controllable("Truck"));
    EXPECT_TRUE(find("P0").activeSelf());
    component<ParkingManager>("Loader").OnParking();
    runSeconds(3.1);
    EXPECT_EQ(ear.heard, 1);
    // The ramp goes only when the last car is mounted, and here there was no car.
    EXPECT_NE(engine().scenes().find("Ramp"), nullptr) << "nothing was mounted";
    EXPECT_NE(find("Truck").getComponent<engine::VehicleController>(), nullptr);
}

}  // namespace
}  // namespace game
