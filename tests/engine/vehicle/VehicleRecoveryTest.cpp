#include "engine/vehicle/VehicleRecovery.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/PlayArea.h"
#include "tests/engine/vehicle/VehicleFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

class VehicleRecoveryTest : public VehicleTest {
  protected:
    RigidBody& bodyOf(SceneObject& car) { return *car.getComponent<RigidBody>(); }
    VehicleRecovery& recovery(SceneObject& car) { return *car.getComponent<VehicleRecovery>(); }
    // Seconds until the vehicle stands upright again within a metre of `place` (at most `limit`).
    float secondsUntilBackAt(SceneObject& car, glm::vec3 place, float limit) {
        float seconds = 0.f;
        while (seconds < limit) {
            const glm::vec3 at = car.transform().position();
            if (glm::length(glm::vec2(at.x - place.x, at.z - place.z)) < 1.f &&
                std::abs(at.y - place.y) < 1.f && car.transform().up().y > 0.95f)
                return seconds;
            engine.runFrame(1.0 / 60);
            seconds += 1.f / 60;
        }
        return seconds;
    }
    SceneObject& playerCamera(SceneObject& car) {
        SceneObject& o = scenes().createObject("Main Camera");
        o.addComponent<ChaseCamera>()->playerVehicle = &car;
        return o;
    }
};

TEST_F(VehicleRecoveryTest, AFenceStopsThePickupAtTopSpeed) {
    box("Fence", {0, 0.75f, 0}, {40, 1.5f, 0.3f});
    SceneObject& car = spawnPickup({0, 0.1f, -70});
    hold("Gas", 1.f);
    float fastest = 0.f;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        engine.runFrame(1.0 / 60);
        fastest = std::max(fastest, controller(car).speed());
        ASSERT_LT(car.transform().position().z, 0.f) << "through the fence after " << frame;
    }
    EXPECT_GT(fastest, controller(car).topSpeed - 3.f);
    EXPECT_GT(car.transform().position().y, -0.5f);
}

// The ways a vehicle comes to grief, each put right at the place it stood before, with the time
// each may take: a fall at once, lying on its side or roof after three seconds.
TEST_F(VehicleRecoveryTest, AFallenOrOverturnedVehicleIsBackOnItsWheelsAtItsSafePlace) {
    struct Case {
        const char* what;
        glm::vec3 at;
        glm::vec3 tiltDegrees;
        float notBefore, by;
    };
    const Case cases[] = {
        {"below the ground", {0, -4.f, 0}, {0, 0, 0}, 0.f, 1.f},
        {"on its side", {0, 0.9f, 0}, {0, 0, 90}, 2.8f, 3.3f},
        {"on its roof", {0, 1.8f, 0}, {0, 0, 180}, 2.8f, 3.3f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SceneObject& car = spawnPickup({0, 0.1f, -20});
        run(2.0);  // stands still: its safe place
        const glm::vec3 safe = car.transform().position();
        bodyOf(car).teleport(safe + k.at + glm::vec3(6, 0, 0), Transform::fromEuler(k.tiltDegrees));
        run(0.1);
        const float seconds = secondsUntilBackAt(car, safe, 6.f) + 0.1f;
        EXPECT_GE(seconds, k.notBefore);
        EXPECT_LE(seconds, k.by);
        run(1.0);
        EXPECT_LT(controller(car).speed(), 2.f);  // put down at rest
        EXPECT_GT(car.transform().up().y, 0.95f);
        scenes().destroy(car);
        run(0.1);
    }
}

TEST_F(VehicleRecoveryTest, LeavingThePlayAreaPutsTheVehicleBack) {
    SceneObject& area = scenes().createObject("Park");
    area.addComponent<PlayArea>()->size = {40, 20, 60};
    SceneObject& car = spawnPickup({0, 0.1f, 0});
    run(2.0);
    const glm::vec3 safe = car.transform().position();
    bodyOf(car).teleport({0, 0.1f, 45}, glm::quat(1, 0, 0, 0));  // beyond the area's far side
    EXPECT_LT(secondsUntilBackAt(car, safe, 1.f), 0.2f);
}

// A safe place is where the vehicle stood still outside every trigger volume, so a put-back
// vehicle starts no task and the task it was in hears it leave.
TEST_F(VehicleRecoveryTest, TheSafePlaceIsWhereItLastStoodClearOfTriggerVolumes) {
    const float bayStartZ = 9.f;
    SceneObject& bay = box("Bay Sensor", {0, 1.f, bayStartZ + 3.f}, {6, 2, 6}, true);
    ContactRecorder& sensor = record(bay);
    SceneObject& car = spawnPickup({0, 0.1f, 0});
    run(2.0);
    const float startZ = car.transform().position().z;
    hold("Gas", 0.5f);
    while (car.transform().position().z < bayStartZ + 2.f)
        engine.runFrame(1.0 / 60);
    letGo();
    hold("Brake", 1.f);
    secondsUntilStopped(car);
    run(3.0);  // stands in the bay long enough to be sampled, were bays allowed
    const int enters = sensor.enters;
    ASSERT_GT(enters, 0);
    const glm::vec3 safe = recovery(car).safePosition();
    EXPECT_GE(safe.z, startZ - 0.1f);
    EXPECT_LT(safe.z + 2.1f, bayStartZ);  // the whole pickup short of the bay

    bodyOf(car).teleport(car.transform().position() + glm::vec3(0, 1, 0),
                         Transform::fromEuler({0, 0, 90}));
    EXPECT_LT(secondsUntilBackAt(car, safe, 5.f), 5.f);
    run(0.5);
    EXPECT_EQ(sensor.enters, enters);
    EXPECT_EQ(sensor.exits, enters);
}

TEST_F(VehicleRecoveryTest, APinnedMachineIsNeverMoved) {
    SceneObject& car = spawnPickup({0, 0.1f, 0});
    run(1.0);
    bodyOf(car).setKinematic(true);
    const glm::vec3 pinnedAt{3, 2, 3};
    car.transform().setPositionAndRotation(pinnedAt, Transform::fromEuler({0, 0, 90}));
    run(5.0);
    engine.input().setButton("test", "Reset", true);
    run(0.5);
    EXPECT_EQ(car.transform().position(), pinnedAt);
}

// The Reset button (key R) puts back the vehicle the chase camera follows, and only that one;
// while a dialog freezes play it does nothing.
TEST_F(VehicleRecoveryTest, TheResetButtonPutsBackThePlayersVehicleOnly) {
    SceneObject& player = spawnPickup({0, 0.1f, 0});
    SceneObject& other = spawnPickup({10, 0.1f, 0});
    controller(other).canControl = false;  // parked: it would answer the pedals too
    playerCamera(player);
    run(2.0);
    const glm::vec3 safe = player.transform().position();
    const glm::vec3 parked = other.transform().position();
    hold("Gas", 1.f);
    run(2.0);
    letGo();
    const float drivenZ = player.transform().position().z;
    ASSERT_GT(drivenZ, safe.z + 5.f);

    engine.time().setTimeScale(0.0001f);
    engine.input().setButton("test", "Reset", true);
    run(0.2);
    EXPECT_NEAR(player.transform().position().z, drivenZ, 0.1f);
    letGo();
    run(0.1);
    engine.time().setTimeScale(1.f);

    engine.input().setButton("test", "Reset", true);
    run(0.1);
    EXPECT_NEAR(player.transform().position().z, safe.z, 0.5f);
    EXPECT_NEAR(glm::length(other.transform().position() - parked), 0.f, 0.3f);
    const glm::vec3 backAt = player.transform().position();
    run(1.0);  // a held button is one press
    EXPECT_NEAR(glm::length(player.transform().position() - backAt), 0.f, 0.5f);
    letGo();

    bodyOf(player).teleport(safe + glm::vec3(0, 0, 8), glm::quat(1, 0, 0, 0));
    run(0.1);
    EXPECT_TRUE(VehicleRecovery::RecoverPlayerVehicle());  // the screen's button
    run(0.1);
    EXPECT_NEAR(player.transform().position().z, safe.z, 0.5f);
}

}  // namespace
