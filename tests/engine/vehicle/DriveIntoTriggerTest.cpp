#include "engine/physics/TriggerLog.h"
#include "tests/engine/vehicle/VehicleFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

// The player drives the pickup with the driving axes into a place marked by a trigger volume;
// the volume's enter event shows in the log, once, and freezing the vehicle there keeps it in.
TEST_F(VehicleTest, DrivingIntoAMarkedPlaceShowsInTheLog) {
    SceneObject& finish = box("Finish", {0, 1, 40}, {6, 2, 4}, true);
    auto* log = finish.addComponent<TriggerLog>();
    log->logExits = true;
    SceneObject& car = spawnPickup();
    const std::size_t from = Log::lineCount();

    hold("Gas", 1.f);
    bool arrived = false;
    for (int frame = 0; frame < 60 * 15 && !arrived; ++frame) {
        engine.runFrame(1.0 / 60);
        arrived = Log::contains("trigger \"Finish\" entered by \"Body\" of \"Pickup\" (tag Player)",
                                from);
    }
    ASSERT_TRUE(arrived);
    // Each part of the vehicle that meets the place enters on its own, the "Parking" volume too.
    EXPECT_TRUE(Log::contains(
        "trigger \"Finish\" entered by \"Parking\" of \"Pickup\" (tag Parking)", from));

    car.getComponent<RigidBody>()->setKinematic(true);
    controller(car).canControl = false;
    const int enters = log->enterCount;
    run(3.0);
    EXPECT_EQ(log->enterCount, enters);
    EXPECT_EQ(log->exitCount, 0);
}

}  // namespace
