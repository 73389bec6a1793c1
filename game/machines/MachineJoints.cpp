/*
 * Applies a step to a joint's local angle, position or scale, clamps the result and writes it
 * back. The rotate functions share turned, which reads the angle in signed form before adding the
 * step; the slide functions work on the stored component directly. No state is kept here, so the
 * transform itself is the record of where a joint stands.
 */
#include "game/machines/MachineJoints.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/platform/Engine.h"
#include "engine/scene/Transform.h"
#include "game/core/GameConstants.h"

namespace game {

namespace {

float turned(const engine::Transform& joint, int component, float step, float minAngle,
             float maxAngle) {
    // The sum is not wrapped again before clamping. With limits of -360..360 a joint at 180 goes
    // to 181, reads as -179 next time and so turns on without meeting a limit.
    const float angle = MachineJoints::signedAngle(joint.localEulerAngles()[component]) + step;
    return std::clamp(angle, minAngle, maxAngle);
}

}  // namespace

float MachineJoints::signedAngle(float degrees) {
    return degrees > 180.f ? degrees - 360.f : degrees;
}

float MachineJoints::jointSeconds() {
    const engine::Time& time = engine::gameTime();
    // A time scale at or below the freeze threshold counts as fully stopped, so a tiny non-zero
    // scale cannot make joints creep.
    if (time.timeScale() <= GameConstants::kFreezeTimeScale)
        return 0.f;
    return time.deltaTime();
}

float MachineJoints::rotateX(engine::Transform& joint, float step, float minAngle, float maxAngle) {
    const float angle = turned(joint, 0, step, minAngle, maxAngle);
    joint.setLocalEulerAngles({angle, 0.f, 0.f});
    return angle;
}

float MachineJoints::rotateY(engine::Transform& joint, float step, float minAngle, float maxAngle) {
    const float angle = turned(joint, 1, step, minAngle, maxAngle);
    joint.setLocalEulerAngles({0.f, angle, 0.f});
    return angle;
}

float MachineJoints::rotateZ(engine::Transform& joint, float step, float minAngle, float maxAngle) {
    // The whole rotation is read first so that x and y go back unchanged, which suits a joint
    // mounted at a tilt.
    glm::vec3 euler = joint.localEulerAngles();
    euler.z = turned(joint, 2, step, minAngle, maxAngle);
    joint.setLocalEulerAngles(euler);
    return euler.z;
}

float MachineJoints::slidePosition(engine::Transform& joint, int component, float step, float min,
                                   float max) {
    glm::vec3 p = joint.localPosition();
    // A position already outside the range is brought to the nearest limit even with a step of 0.
    p[component] = std::clamp(p[component] + step, min, max);
    joint.setLocalPosition(p);
    return p[component];
}

float MachineJoints::slideScale(engine::Transform& joint, int component, float step, float min,
                                float max) {
    glm::vec3 s = joint.localScale();
    s[component] = std::clamp(s[component] + step, min, max);
    joint.setLocalScale(s);
    return s[component];
}

}  // namespace game
