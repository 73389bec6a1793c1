#include "game/machines/HydraulicJoint.h"

#include <algorithm>
#include <cmath>

#include "game/machines/MachineJoints.h"

namespace game {

float HydraulicJoint::turn(engine::Transform& joint, About axis, float held, float ratePerFrameAt60,
                           float minAngle, float maxAngle) {
    const float move =
        step(held, MachineJoints::perSecond(ratePerFrameAt60), MachineJoints::jointSeconds());
    const float angle = axis == About::X ? MachineJoints::rotateX(joint, move, minAngle, maxAngle)
                        : axis == About::Y
                            ? MachineJoints::rotateY(joint, move, minAngle, maxAngle)
                            : MachineJoints::rotateZ(joint, move, minAngle, maxAngle);
    stopAtEnds(angle, minAngle, maxAngle);
    return angle;
}

float HydraulicJoint::step(float held, float topRate, float seconds, float rampSeconds) {
    if (seconds <= 0.f)
        return 0.f;
    const float target = std::clamp(held, -1.f, 1.f);
    const float gap = target - drive_;
    const float rampTime = rampSeconds > 0.f ? std::abs(gap) * rampSeconds : 0.f;
    // Part of the frame ramping (the mean of the two speeds), the rest at the held speed.
    const float ramping = std::min(rampTime, seconds);
    const float reached = rampTime > 0.f ? drive_ + gap * (ramping / rampTime) : target;
    const float travel = (drive_ + reached) * 0.5f * ramping + reached * (seconds - ramping);
    drive_ = reached;
    return travel * topRate;
}

void HydraulicJoint::stopAtEnds(float value, float min, float max) {
    if ((drive_ > 0.f && value >= max) || (drive_ < 0.f && value <= min))
        drive_ = 0.f;
}

}  // namespace game
