#pragma once

#include "engine/EngineComponents.h"
#include "engine/io/Prefab.h"
#include "engine/vehicle/VehicleController.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {

// The pickup prefab on a large flat ground, driven through the input axes.
class VehicleTest : public PhysicsTest {
  protected:
    VehicleTest() {
        registerEngineComponents();
        box("Ground", {0, -0.5f, 0}, {400, 1, 400}).setTag("Terrain");
    }

    SceneObject& spawnPickup(glm::vec3 at = {0, 0.1f, 0}, float yawDegrees = 0.f) {
        auto prefab = engine.assets().load<Prefab>("prefabs/vehicles/pickup");
        EXPECT_TRUE(prefab);
        SceneObject* car =
            scenes().instantiate(*prefab, at, Transform::fromEuler({0, yawDegrees, 0}));
        EXPECT_TRUE(car);
        return *car;
    }
    VehicleController& controller(SceneObject& car) {
        return *car.getComponent<VehicleController>();
    }
    void hold(const char* axis, float value) { engine.input().setAxis("test", axis, value); }
    // Seconds of driving until the vehicle stands (at most `limit`), then the pedals are let go.
    // At rest the suspension's last push leaves the body about 0.7 km/h of upward speed in the
    // reading, so standing is below 1 km/h.
    float secondsUntilStopped(SceneObject& car, float limit = 30.f) {
        float seconds = 0.f;
        while (controller(car).speed() > 1.f && seconds < limit) {
            engine.runFrame(1.0 / 60);
            seconds += 1.f / 60;
        }
        letGo();
        return seconds;
    }
    // What a convoy does to a parked vehicle before it rides on the trailer.
    void stripForTheTrailer(SceneObject& car) {
        car.getComponent<RigidBody>()->setKinematic(true);
        controller(car).canControl = false;
        scenes().destroy(controller(car));
        scenes().destroy(*car.findChild("Colliders"));
        scenes().destroy(*car.findChild("Wheel Colliders"));
        scenes().destroy(*car.getComponent<RigidBody>());
    }
    void letGo() { engine.input().clearSource("test"); }
};

}  // namespace engine::testing
