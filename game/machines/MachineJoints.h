#pragma once

namespace engine {
class Transform;
}

namespace game {

// How every machine turns and slides its joints. Angles are read in -180..180 so a joint stored
// at 350 is at -10, clamped to the joint's range and written back with the untouched Euler
// components cleared (X and Y joints) or kept (Z joints). The step comes from the joint's
// HydraulicJoint, with the machine's input from MachineControl.
struct MachineJoints {
    // 350 reads as -10; exactly 180 stays 180.
    static float signedAngle(float degrees);

    // Designers give joint rates as degrees (or units) a frame at 60 frames a second; this is
    // the same rate a second, so a slow phone moves the arm as far in a second as a fast one.
    static constexpr float kDesignFrameRate = 60.f;
    static float perSecond(float perFrameAt60) { return perFrameAt60 * kDesignFrameRate; }
    // The time a joint moves in this step. Machines move their joints in the physics steps
    // (fixedUpdate), so a bucket or bed pushes its load at an even speed whatever the frame rate;
    // nothing moves while play is frozen behind a dialog.
    static float jointSeconds();

    // Each returns the angle written.
    static float rotateX(engine::Transform& joint, float step, float minAngle, float maxAngle);
    static float rotateY(engine::Transform& joint, float step, float minAngle, float maxAngle);
    static float rotateZ(engine::Transform& joint, float step, float minAngle, float maxAngle);

    // Linear joints: one component (0 x, 1 y, 2 z) of the local position or scale.
    static float slidePosition(engine::Transform& joint, int component, float step, float min,
                               float max);
    static float slideScale(engine::Transform& joint, int component, float step, float min,
                            float max);
};

}  // namespace game
