/*
 * Moves the lift arms and the bucket in the physics steps and keeps the tyre scrolling in step
 * with the vehicle every frame. The two paths share no state: the joints read the machine input,
 * the tyres the vehicle controller found in awake.
 */
#include "game/machines/WheelLoader.h"

#include "engine/vehicle/VehicleController.h"
#include "game/machines/MachineControl.h"
#include "game/machines/MachineJoints.h"
#include "game/machines/RollingTextures.h"

namespace game {

void WheelLoader::describe(engine::ClassBuilder<WheelLoader>& c) {
    c.doc("Wheel loader: lift arms and bucket tilt on the machine axes; tyres scroll.");
    c.field("arms", &WheelLoader::arms, "Lift arms, turned about X (axis Horizontal, + lowers)");
    c.field("bucketLevel", &WheelLoader::bucketLevel,
            "At the arms' tip, turned against them so the bucket keeps its angle");
    c.field("bucket", &WheelLoader::bucket, "Bucket, turned about X (axis Vertical1, + dumps)");
    c.field("angle_armsMin", &WheelLoader::angle_armsMin, "Arms raised, degrees");
    c.field("angle_armsMax", &WheelLoader::angle_armsMax, "Arms lowered, degrees");
    c.field("angle_bucketMin", &WheelLoader::angle_bucketMin, "Bucket curled back, degrees");
    c.field("angle_bucketMax", &WheelLoader::angle_bucketMax, "Bucket dumped, degrees");
    c.field("rate_arms", &WheelLoader::rate_arms, "Top rate, degrees a frame at 60 fps");
    c.field("rate_bucket", &WheelLoader::rate_bucket, "Top rate, degrees a frame at 60 fps");
    c.field("Tyres", &WheelLoader::Tyres, "Tyres with a TextureOffsetChagne each");
    c.field("isRotating", &WheelLoader::isRotating, "Tyre scrolling is on");
}

void WheelLoader::awake() {
    carController = object().getComponent<engine::VehicleController>();
}

// Each joint is optional and is skipped when its reference is empty. At 60 frames a second the
// default rates come to 0.35 * 60 = 21 degrees a second for the arms and 0.6 * 60 = 36 for the
// bucket.
void WheelLoader::fixedUpdate() {
    using About = HydraulicJoint::About;
    const MachineInput in = MachineControl::inputFor(object());
    if (arms) {
        const float lift = armsDrive.turn(arms->transform(), About::X, in.horizontal, rate_arms,
                                          angle_armsMin, angle_armsMax);
        // The counter-turn uses the angle the arms' drive has just returned, so it must come after
        // that call: a lift of -30 sets +30 here and the two cancel out. The bucket's own tilt is
        // a separate joint and is not touched.
        if (bucketLevel)
            bucketLevel->transform().setLocalEulerAngles({-lift, 0.f, 0.f});
    }
    if (bucket)
        bucketDrive.turn(bucket->transform(), About::X, in.vertical1, rate_bucket, angle_bucketMin,
                         angle_bucketMax);
}

void WheelLoader::update() {
    // The result is fed back in as the previous state on the next frame.
    isRotating = RollingTextures::follow(carController.get(), Tyres, isRotating);
}

}  // namespace game
