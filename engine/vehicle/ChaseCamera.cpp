/*
 * Keeps a smoothed heading and a smoothed height for the camera and works out its position from
 * them each frame, after the other updates. snap() sets both straight to the vehicle's values,
 * while lateUpdate() lets them drift there through follow(). The position is then pushed out if it
 * falls within the vehicle's bounds plus the clearance, and the camera is turned to the target
 * last.
 */
#include "engine/vehicle/ChaseCamera.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Zero looks along +z and a quarter turn looks along +x, which matches the sine and cosine in
// follow().
float yawOf(const glm::vec3& forward) {
    return std::atan2(forward.x, forward.z);
}

float approachAngle(float from, float to, float t) {
    // The remainder lies within half a turn either way, so going from 170 to -170 degrees turns 20
    // onwards, not 340 back.
    float diff = std::remainder(to - from, glm::two_pi<float>());
    return from + diff * t;
}

}  // namespace

void ChaseCamera::SetPlayerVehicle(SceneObject* vehicle) {
    playerVehicle.reset(vehicle);
}

void ChaseCamera::start() {
    snap();
}

void ChaseCamera::snap() {
    SceneObject* vehicle = playerVehicle.get();
    if (!vehicle)
        return;
    yaw_ = yawOf(vehicle->transform().forward());
    height_ = vehicle->transform().position().y + height;
    placed_ = true;
    // A step of zero makes both smoothing factors 0, so the heading and height just set are used
    // as they are.
    follow(0.f);
}

float ChaseCamera::vehicleRadius() const {
    SceneObject* vehicle = playerVehicle.get();
    auto* body = vehicle ? vehicle->getComponent<RigidBody>() : nullptr;
    if (!body || !body->inWorld())
        return 1.f;
    btVector3 centre;
    btScalar radius = 1.f;
    body->bullet().getCollisionShape()->getBoundingSphere(centre, radius);
    // The bounding sphere may sit off the shape's origin. Adding that offset gives a radius round
    // the origin that encloses it: radius 2 and offset 0.5 give 2.5.
    return radius + centre.length();
}

void ChaseCamera::lateUpdate() {
    if (!playerVehicle)
        return;
    // There may have been no vehicle at start(), so the first frame that has one jumps into place
    // instead of gliding from wherever the camera was.
    if (!placed_)
        return snap();
    follow(Engine::current().time().deltaTime());
}

// Where a lazy camera swings to, and how much of the usual turn it makes: towards where the
// target goes, by the share of that way which points away from the view, while it moves at a
// walk or faster.
float ChaseCamera::turnShare(const glm::vec3& at, float& wantedYaw, float dt) const {
    if (!lazyTurn)
        return 1.f;
    glm::vec3 moved = at - lastAt_;
    moved.y = 0.f;
    // The zero test comes first so that the division is not reached with a step of 0.
    if (dt <= 0.f || glm::length(moved) / dt < 0.3f)
        return 0.f;
    wantedYaw = yawOf(moved);
    // Walking straight away from the view gives 1, 60 degrees off gives 0.5, and across or towards
    // the camera gives 0.
    return std::max(0.f, std::cos(wantedYaw - yaw_));
}

void ChaseCamera::follow(float dt) {
    const Transform& target = playerVehicle->transform();
    const glm::vec3 at = target.position();
    float wanted = yawOf(target.forward());
    // This has to come before yaw_ and lastAt_ are updated, because turnShare() measures against
    // last frame's values. It may also replace the wanted heading.
    const float rate = rotationDamping * turnShare(at, wanted, dt);
    // The cap at 1 stops a long frame from swinging past the target: a rate of 3 over 0.5 s would
    // otherwise give 1.5.
    yaw_ = approachAngle(yaw_, wanted, std::min(1.f, rate * dt));
    lastAt_ = at;
    height_ += (at.y + height - height_) * std::min(1.f, heightDamping * dt);

    glm::vec3 pos = at - glm::vec3(std::sin(yaw_), 0.f, std::cos(yaw_)) * distance;
    pos.y = height_;
    const float keepOut = vehicleRadius() + clearance;
    const glm::vec3 away = pos - at;
    const float d = glm::length(away);
    // The camera moves out along its own line from the target, or straight up when it is so close
    // that the line has no usable direction.
    if (d < keepOut)
        pos = at + (d > 1e-4f ? away / d : glm::vec3(0, 1, 0)) * keepOut;

    transform().setPosition(pos);
    transform().lookAt(at + glm::vec3(0, lookHeight, 0));
}

void ChaseCamera::describe(ClassBuilder<ChaseCamera>& c) {
    c.doc("Follows the player's vehicle from behind; never clips into it.");
    c.field("playerVehicle", &ChaseCamera::playerVehicle, "The vehicle followed");
    c.field("distance", &ChaseCamera::distance, "Metres behind the vehicle");
    c.field("height", &ChaseCamera::height, "Metres above the vehicle's origin");
    c.field("lookHeight", &ChaseCamera::lookHeight, "Point looked at, above the origin");
    c.field("heightDamping", &ChaseCamera::heightDamping, "How fast the height follows");
    c.field("rotationDamping", &ChaseCamera::rotationDamping, "How fast the turn follows");
    c.field("clearance", &ChaseCamera::clearance, "Metres kept clear of the vehicle's bounds");
    c.field("lazyTurn", &ChaseCamera::lazyTurn,
            "Swing behind only while the target walks away from the view (walkers)");
    c.method("SetPlayerVehicle", &ChaseCamera::SetPlayerVehicle, "Follow this vehicle now");
}

}  // namespace engine
