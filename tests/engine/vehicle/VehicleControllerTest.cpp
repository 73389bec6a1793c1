/*
 * Drives the pickup prefab on the flat ground in simulated time and judges the handling by ranges,
 * not exact figures. A test spawns a car, holds axes under the input source "test", runs some
 * seconds, then reads speed, steer angle and position from the controller and transform. Held axes
 * stay in force until letGo clears that source, so it is called between phases that need different
 * pedals. Tests that spawn several cars destroy each one and run briefly before the next.
 */
#include "engine/vehicle/VehicleSettings.h"
#include "tests/engine/vehicle/VehicleFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

TEST_F(VehicleTest, FullGasReachesAPlausibleSpeedUprightAndTheBrakePedalReversesFromAStandstill) {
    SceneObject& car = spawnPickup();
    run(0.5);  // settle on the suspension
    hold("Gas", 1.f);
    run(5.0);

    auto& c = controller(car);
    EXPECT_GT(c.speed(), 30.f);
    EXPECT_LE(c.speed(), c.topSpeed + 2.f);
    EXPECT_GT(c.forwardSpeedKmh(), 0.f);
    EXPECT_GT(car.transform().up().y, 0.97f);
    EXPECT_GT(car.transform().position().z, 20.f);  // drove forward along +Z
    EXPECT_NEAR(car.transform().position().x, 0.f, 0.5f);

    // Clears the gas before the brake is held; otherwise both pedals would be down for the whole
    // reversing phase.
    letGo();
    hold("Brake", 1.f);
    run(6.0);
    EXPECT_LT(c.forwardSpeedKmh(), -5.f);  // from a standstill the brake pedal reverses
    EXPECT_GE(c.forwardSpeedKmh(), -c.reverseTopSpeed - 2.f);
}

TEST_F(VehicleTest, ThePickupStopsFromTopSpeedWithinTwoSecondsOnEitherBrake) {
    struct Case {
        const char* pedals;
        bool brake, handbrake;
    };
    for (const Case& k :
         {Case{"brake", true, false}, Case{"handbrake", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(k.pedals);
        // The ground is 400 long and centred on the origin, so starting at z = -150 leaves 350
        // ahead for eight seconds of gas and the stop.
        SceneObject& car = spawnPickup({0, 0.1f, -150});
        hold("Gas", 1.f);
        run(8.0);
        letGo();
        // Guards the timing below: a car that never got up to speed would stop within two seconds
        // whatever its brakes did.
        ASSERT_NEAR(controller(car).speed(), controller(car).topSpeed, 3.f);
        if (k.brake)
            hold("Brake", 1.f);
        // Written in each case, as false for the brake-only one. The stop helper releases
        // everything when it returns, so no pedal carries over into the next case.
        engine.input().setButton("test", "Handbrake", k.handbrake);
        EXPECT_LT(secondsUntilStopped(car), 2.f);
        EXPECT_GT(car.transform().up().y, 0.95f);  // no nose-over
        scenes().destroy(car);
        // Gives the engine a few frames after the destroy before the next car is spawned at the
        // same spot.
        run(0.1);
    }
}

// A tap of gas while parking: let go, the pickup rolls to a stop within a bay's reach.
TEST_F(VehicleTest, LetGoThePickupRollsToAStopAfterATapOfGas) {
    SceneObject& car = spawnPickup();
    run(0.5);
    const float startZ = car.transform().position().z;
    hold("Gas", 1.f);
    run(1.5);
    letGo();
    EXPECT_LT(secondsUntilStopped(car), 8.f);
    EXPECT_LT(car.transform().position().z - startZ, 25.f);
}

TEST_F(VehicleTest, TheHandbrakeStopsSoonerThanRolling) {
    // Indexed by the bool of the loop: 0 holds the speed after rolling, 1 the speed after the
    // handbrake.
    float speedAfter[2];
    for (bool handbrake : {false, true}) {
        SceneObject& car = spawnPickup({handbrake ? 20.f : 0.f, 0.1f, -100});
        hold("Gas", 1.f);
        run(3.0);
        letGo();
        if (handbrake)
            engine.input().setButton("test", "Handbrake", true);
        run(1.0);
        speedAfter[handbrake] = controller(car).speed();
        letGo();
        scenes().destroy(car);
        run(0.1);
    }
    // A ratio keeps the check independent of the speed reached: if rolling leaves 40, the
    // handbrake has to leave less than 28.
    EXPECT_LT(speedAfter[1], speedAfter[0] * 0.7f);
}

TEST_F(VehicleTest, TopSpeedHolds) {
    // From z = -180 there are 380 units of ground ahead. Over 15 seconds that allows an average of
    // about 25 per second, or 91 km/h with units in metres; a faster vehicle would need a longer
    // ground.
    SceneObject& car = spawnPickup({0, 0.1f, -180});
    hold("Gas", 1.f);
    run(15.0);
    EXPECT_NEAR(controller(car).speed(), controller(car).topSpeed, 3.f);
}

TEST_F(VehicleTest, SteersLeftAndRight) {
    for (float steer : {1.f, -1.f}) {
        SCOPED_TRACE(steer);
        SceneObject& car = spawnPickup();
        hold("Gas", 0.6f);
        hold("Steer", steer);
        run(2.5);
        const glm::vec3 forward = car.transform().forward();
        // Multiplying by the steer sign lets one check serve both directions: on a left turn a
        // forward.x of -0.5 times -1 gives 0.5.
        EXPECT_GT(forward.x * steer, 0.3f);  // +X is the vehicle's right
        EXPECT_GT(car.transform().position().x * steer, 1.f);
        EXPECT_GT(car.transform().up().y, 0.95f);
        letGo();
        scenes().destroy(car);
        run(0.1);
    }
}

TEST_F(VehicleTest, SteeringGetsLighterWithSpeed) {
    SceneObject& car = spawnPickup();
    auto& c = controller(car);
    hold("Steer", 1.f);
    run(0.5);
    const float atRest = c.steerAngle();
    // Steer is still held from before, so the second reading differs from the first by speed
    // alone. With 30 degrees at rest, the angle at speed has to be below 24.
    hold("Gas", 1.f);
    run(5.0);
    EXPECT_NEAR(atRest, c.maxSteerAngle, 0.5f);
    EXPECT_LT(c.steerAngle(), atRest * 0.8f);
}

TEST_F(VehicleTest, TiltSteersWhenAccelerometerSteeringIsOn) {
    SceneObject& car = spawnPickup();
    engine.input().setAcceleration({0.5f, -0.85f, 0});  // phone tilted to the right
    hold("Gas", 0.6f);
    run(1.0);
    EXPECT_NEAR(controller(car).steerAngle(), 0.f, 1e-3f);  // off by default
    // Switched on while the car is driving and the phone is already tilted, so the setting has to
    // take effect without a respawn.
    VehicleSettings::current().steerByAccelerometer = true;
    run(2.0);
    EXPECT_GT(controller(car).steerAngle(), 10.f);
    EXPECT_GT(car.transform().forward().x, 0.2f);
}

TEST_F(VehicleTest, AVehicleThatCannotBeControlledIgnoresInputAndHolds) {
    SceneObject& car = spawnPickup();
    controller(car).canControl = false;
    hold("Gas", 1.f);
    run(3.0);
    EXPECT_LT(controller(car).speed(), 1.f);
    EXPECT_NEAR(car.transform().position().z, 0.f, 0.2f);
    // The gas has been held all along; giving control back is enough to set off, with no new
    // press.
    controller(car).canControl = true;
    run(2.0);
    EXPECT_GT(controller(car).speed(), 10.f);
}

TEST_F(VehicleTest, ControllerAndBodyCanBeRemovedWhileDriving) {
    SceneObject& car = spawnPickup();
    hold("Gas", 1.f);
    run(2.0);
    stripForTheTrailer(car);
    run(0.5);
    const glm::vec3 at = car.transform().position();
    run(1.0);
    // Compared exactly, although the gas is still held: once the body, colliders and controller
    // are gone, nothing may move the vehicle by even a rounding step.
    EXPECT_EQ(car.transform().position(), at);
    EXPECT_EQ(car.getComponent<VehicleController>(), nullptr);
}

}  // namespace
