/*
 * Tests where the chase camera settles after a few simulated seconds. Each test spawns pickups
 * through the shared vehicle fixture, gives the camera one to follow, and compares the transforms.
 */
#include "engine/vehicle/ChaseCamera.h"
#include "tests/engine/vehicle/VehicleFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

TEST_F(VehicleTest, ChaseCameraFollowsBehindAndSwitchesVehicles) {
    SceneObject& first = spawnPickup({0, 0.1f, 0});
    SceneObject& second = spawnPickup({30, 0.1f, 0}, 90.f);
    SceneObject& cameraObject = scenes().createObject("Main Camera");
    auto* camera = cameraObject.addComponent<ChaseCamera>();
    camera->playerVehicle = &first;

    hold("Gas", 1.f);
    // Gas is held for the whole test; this keeps the second pickup from answering it.
    second.getComponent<VehicleController>()->canControl = false;
    run(3.0);
    const glm::vec3 car = first.transform().position();
    const glm::vec3 cam = cameraObject.transform().position();
    EXPECT_LT(cam.z, car.z - 2.f);  // behind a car driving along +Z
    EXPECT_GT(cam.y, car.y + 1.f);
    // Both vectors have length 1, so a dot product above 0.95 means the camera looks within about
    // 18 degrees of the car.
    EXPECT_GT(glm::dot(cameraObject.transform().forward(), glm::normalize(car - cam)), 0.95f);

    camera->SetPlayerVehicle(&second);
    run(4.0);
    const glm::vec3 cam2 = cameraObject.transform().position();
    EXPECT_LT(cam2.x, second.transform().position().x - 3.f);  // behind a car facing +X
}

TEST_F(VehicleTest, ChaseCameraNeverComesInsideTheVehicle) {
    SceneObject& car = spawnPickup();
    SceneObject& cameraObject = scenes().createObject("Main Camera");
    auto* camera = cameraObject.addComponent<ChaseCamera>();
    camera->playerVehicle = &car;
    camera->distance = 0.5f;  // a designer's slip
    camera->height = 0.2f;
    run(1.0);
    const float away =
        glm::length(cameraObject.transform().position() - car.transform().position());
    // Taken literally, 0.5 back and 0.2 up would be about 0.54 from the car's origin, so the
    // camera must enforce a larger minimum of its own.
    EXPECT_GT(away, 2.2f);  // half the pickup's length and more
}

}  // namespace
