/*
 * Eases a held control value into movement of one angle, position or scale component. turn and
 * slide run the same sequence: read the joint's present value, let cushioned drop the hold near an
 * end, let step ramp drive_ and give the distance, apply it through MachineJoints, then let
 * stopAtEnds clear drive_ at a limit. drive_ carries over between calls, so one object must serve
 * one joint, and cushioned has to see it before step changes it.
 */
#include "game/machines/HydraulicJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"
#include "game/machines/MachineJoints.h"

namespace game {

namespace {

int componentOf(HydraulicJoint::About axis) {
    return axis == HydraulicJoint::About::X ? 0 : axis == HydraulicJoint::About::Y ? 1 : 2;
}

float rotate(engine::Transform& joint, HydraulicJoint::About axis, float step, float min,
             float max) {
    switch (axis) {
        case HydraulicJoint::About::X:
            return MachineJoints::rotateX(joint, step, min, max);
        case HydraulicJoint::About::Y:
            return MachineJoints::rotateY(joint, step, min, max);
        case HydraulicJoint::About::Z:
            break;
    }
    return MachineJoints::rotateZ(joint, step, min, max);
}

}  // namespace

float HydraulicJoint::turn(engine::Transform& joint, About axis, float held, float ratePerFrameAt60,
                           float minAngle, float maxAngle) {
    const float rate = MachineJoints::perSecond(ratePerFrameAt60);
    // Signed so it compares with the limits: a joint stored at 350 with limits -20..20 is 10
    // degrees from its minimum, not past its maximum.
    const float now = MachineJoints::signedAngle(joint.localEulerAngles()[componentOf(axis)]);
    const float move =
        step(cushioned(held, now, minAngle, maxAngle, rate), rate, MachineJoints::jointSeconds());
    const float angle = rotate(joint, axis, move, minAngle, maxAngle);
    stopAtEnds(angle, minAngle, maxAngle);
    return angle;
}

float HydraulicJoint::slide(engine::Transform& joint, Along what, int component, float held,
                            float topRate, float min, float max) {
    const float now =
        what == Along::Position ? joint.localPosition()[component] : joint.localScale()[component];
    const float move =
        step(cushioned(held, now, min, max, topRate), topRate, MachineJoints::jointSeconds());
    const float value = what == Along::Position
                            ? MachineJoints::slidePosition(joint, component, move, min, max)
                            : MachineJoints::slideScale(joint, component, move, min, max);
    stopAtEnds(value, min, max);
    return value;
}

float HydraulicJoint::step(float held, float topRate, float seconds, float rampSeconds) {
    // No time passing leaves drive_ as it was, so a joint frozen mid-move carries on at the same
    // speed.
    if (seconds <= 0.f)
        return 0.f;
    const float target = std::clamp(held, -1.f, 1.f);
    const float gap = target - drive_;
    // Ramp time grows with the change in drive: 0 to 1 takes rampSeconds, a reversal from 1 to -1
    // twice that.
    const float rampTime = rampSeconds > 0.f ? std::abs(gap) * rampSeconds : 0.f;
    // Part of the frame ramping (the mean of the two speeds), the rest at the held speed.
    const float ramping = std::min(rampTime, seconds);
    const float reached = rampTime > 0.f ? drive_ + gap * (ramping / rampTime) : target;
    // From rest with held 1, a 0.15 s ramp and a 0.2 s step: 0.5 x 0.15 + 1 x 0.05 = 0.125, then
    // times topRate.
    const float travel = (drive_ + reached) * 0.5f * ramping + reached * (seconds - ramping);
    drive_ = reached;
    return travel * topRate;
}

// Ramping down from drive d takes d x ramp seconds and travels d^2 x rate x ramp / 2.
float HydraulicJoint::cushioned(float held, float value, float min, float max, float topRate,
                                float rampSeconds) const {
    // At full drive, 60 degrees a second and a 0.15 s ramp this is 4.5 degrees, so the hold is
    // dropped from there on.
    const float stopping = drive_ * drive_ * std::abs(topRate) * rampSeconds * 0.5f;
    if (drive_ > 0.f && held > 0.f && max - value <= stopping)
        return 0.f;
    if (drive_ < 0.f && held < 0.f && value - min <= stopping)
        return 0.f;
    return held;
}

void HydraulicJoint::stopAtEnds(float value, float min, float max) {
    // Only drive pushing into the end is cleared; drive that already leads away from it is kept.
    if ((drive_ > 0.f && value >= max) || (drive_ < 0.f && value <= min))
        drive_ = 0.f;
}

}  // namespace game
