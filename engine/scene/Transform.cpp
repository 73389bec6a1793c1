/*
 * Stores a pose relative to the parent and works out the world pose only when it is read. The
 * local setters write their value and call markDirty, which flags this transform and those below
 * it; the next world read goes through refresh, which brings the parents up to date first.
 * World-space setters convert their target into the parent's space and then use the local setters,
 * so the local values remain the single source. Even const reads may therefore write the cache.
 */
#include "engine/scene/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// The result lies in 0..360 with 360 itself excluded: -10 gives 350 and 370 gives 10.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.f);
    if (d < 0.f)
        d += 360.f;
    // fmod of a value just below 0 can land on 360 after the addition.
    if (d >= 360.f)
        d -= 360.f;
    return d;
}

}  // namespace

glm::quat Transform::fromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::toEuler(const glm::quat& rotation) {
    // For R = Ry * Rx * Rz: R[1][2] = -sin x, R[0][2] = sin y cos x, R[2][2] = cos y cos x,
    // R[1][0] = cos x sin z, R[1][1] = cos x cos z (row, column). glm stores columns first.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto at = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the element slightly past 1, where asin would return NaN.
    const float sinX = glm::clamp(-at(1, 2), -1.f, 1.f);
    // asin yields -90..90, so a pitch beyond that reads back as the same rotation in other
    // numbers: (100, 0, 0) becomes (80, 180, 180).
    float x = std::asin(sinX);
    float y = 0.f;
    float z = 0.f;
    // Within about 0.26 degrees of straight up or down cos x is nearly 0, and the elements used
    // here no longer tell y from z. The other branch leaves z at 0: (90, 30, 10) reads back as
    // (90, 20, 0).
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)),
            wrapDegrees(glm::degrees(z))};
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(const glm::quat& r) {
    localRotation_ = glm::normalize(r);
    markDirty();
}

void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    markDirty();
}

glm::vec3 Transform::localEulerAngles() const {
    return toEuler(localRotation_);
}

void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    setLocalRotation(fromEuler(degrees));
}

const Transform* Transform::parentTransform() const {
    const SceneObject* parent = owner_.parent();
    return parent ? &parent->transform() : nullptr;
}

void Transform::refresh() const {
    const glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) *
                            glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.f), localScale_);
    const Transform* parent = parentTransform();
    // Asking the parent for its matrix refreshes it if needed, so the call climbs to the nearest
    // clean ancestor.
    world_ = parent ? parent->localToWorld() * local : local;
    // Normalizing keeps rounding errors from building up along a deep chain.
    worldRotation_ = parent ? glm::normalize(parent->rotation() * localRotation_) : localRotation_;
    dirty_ = false;
}

const glm::mat4& Transform::localToWorld() const {
    if (dirty_)
        refresh();
    return world_;
}

glm::mat4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorld()[3]);
}

glm::quat Transform::rotation() const {
    if (dirty_)
        refresh();
    return worldRotation_;
}

glm::vec3 Transform::eulerAngles() const {
    return toEuler(rotation());
}

// Multiplies the scales per axis up to the root on every call, ignoring rotations between the
// levels.
glm::vec3 Transform::lossyScale() const {
    const Transform* parent = parentTransform();
    return parent ? parent->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const glm::vec3& world) {
    const Transform* parent = parentTransform();
    if (!parent) {
        setLocalPosition(world);
        return;
    }
    setLocalPosition(glm::vec3(parent->worldToLocal() * glm::vec4(world, 1.f)));
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* parent = parentTransform();
    // Solves parent * local = world for local.
    setLocalRotation(parent ? glm::inverse(parent->rotation()) * world : world);
}

void Transform::setPositionAndRotation(const glm::vec3& world, const glm::quat& rotation) {
    setPosition(world);
    setRotation(rotation);
}

glm::vec3 Transform::forward() const {
    return glm::normalize(rotation() * glm::vec3(0, 0, 1));
}
glm::vec3 Transform::up() const {
    return glm::normalize(rotation() * glm::vec3(0, 1, 0));
}
glm::vec3 Transform::right() const {
    return glm::normalize(rotation() * glm::vec3(1, 0, 0));
}

void Transform::translate(const glm::vec3& delta, Space space) {
    // A Self delta is turned but not scaled: (0, 0, 1) moves one world unit forward even on an
    // object scaled by 2.
    const glm::vec3 worldDelta = space == Space::Self ? rotation() * delta : delta;
    setPosition(position() + worldDelta);
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat q = fromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f)
        return;
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 r = glm::cross(worldUp, f);
    // The cross product vanishes when the view runs along worldUp. With the default worldUp, +Z
    // then stands in and becomes the object's up.
    if (glm::dot(r, r) < 1e-12f)
        r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.f));
}

// Applies rotation only, so the length of the vector is kept whatever the scale.
glm::vec3 Transform::transformDirection(const glm::vec3& local) const {
    return rotation() * local;
}

void Transform::markDirty() const {
    // Stopping here relies on a rule: a clean transform has only clean ancestors, since refresh
    // updates the parents first. If this one is dirty, everything below it is dirty already. Code
    // that cleared dirty_ without refreshing the parent would leave stale children behind.
    if (dirty_)
        return;
    dirty_ = true;
    for (std::size_t i = 0; i < owner_.childCount(); ++i)
        owner_.child(i)->transform().markDirty();
}

}  // namespace engine
