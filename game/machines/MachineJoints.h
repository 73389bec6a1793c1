#pragma once

#include <string_view>

namespace engine {
class Transform;
}

namespace game {

// How every machine turns and slides its joints from the four machine axes. Angles are read in
// -180..180 so a joint stored at 350 is at -10, clamped to the joint's range and written back with
// the untouched Euler components cleared (X and Y joints) or kept (Z joints).
struct MachineJoints {
    // 350 reads as -10; exactly 180 stays 180.
    static float signedAngle(float degrees);

    // Per-frame step: the axis value in degrees a frame, whatever the frame time or time scale.
    static float frameStep(std::string_view axis);
    // Timed step: axis value x frame time (scaled) x rate.
    static float timedStep(std::string_view axis, float rate);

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
