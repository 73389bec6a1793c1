#include "engine/vehicle/VehicleRecovery.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/PlayArea.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {
namespace {

constexpr float kUprightUp = 0.9f;  // about 25 degrees of lean at most for a safe place
constexpr float kFlippedUp = 0.5f;  // leaning more than 60 degrees: on its side or roof
// A dialog freezes play at a time scale of 0.0001: nothing is put back behind it.
constexpr float kFrozenBelow = 0.01f;

bool playFrozen() {
    return Engine::current().time().timeScale() < kFrozenBelow;
}

ChaseCamera* cameraOn(const SceneObject* vehicle) {
    for (ChaseCamera* camera : Engine::current().scenes().findAll<ChaseCamera>()) {
        if (camera->playerVehicle.get() == vehicle)
            return camera;
    }
    return nullptr;
}

bool anyCameraOnAVehicle() {
    for (ChaseCamera* camera : Engine::current().scenes().findAll<ChaseCamera>()) {
        if (SceneObject* v = camera->playerVehicle.get(); v && v->getComponent<VehicleRecovery>())
            return true;
    }
    return false;
}

}  // namespace

void VehicleRecovery::describe(ClassBuilder<VehicleRecovery>& c) {
    c.doc("Puts a fallen, lost or overturned vehicle back on its wheels at its last safe place.");
    c.field("flippedSeconds", &VehicleRecovery::flippedSeconds,
            "Seconds on its side or roof before it is put back");
    c.field("fallDepth", &VehicleRecovery::fallDepth, "Metres below the safe place: fallen");
    c.field("safeSpeedKmh", &VehicleRecovery::safeSpeedKmh, "Safe places are taken below this");
    c.field("sampleInterval", &VehicleRecovery::sampleInterval, "Seconds between safe places");
    c.field("liftOnRecovery", &VehicleRecovery::liftOnRecovery, "Metres above the safe place");
    c.field("resetButton", &VehicleRecovery::resetButton,
            "Input button that puts the player's vehicle back");
    c.method("Recover", &VehicleRecovery::Recover);
}

void VehicleRecovery::onEnable() {
    resetHeld_ = Input::current().button(resetButton);
}

// Where the level put the vehicle is its first safe place.
void VehicleRecovery::start() {
    safe_ = currentPose();
    pending_ = {};
    area_ = PlayArea::find();
}

VehicleRecovery::Pose VehicleRecovery::currentPose() const {
    return {transform().position(), transform().rotation(), true};
}

bool VehicleRecovery::pinned() const {
    const RigidBody* body = object().getComponent<RigidBody>();
    return !body || body->isKinematic || !body->inWorld();
}

bool VehicleRecovery::upright(float minUp) const {
    return transform().up().y >= minUp;
}

bool VehicleRecovery::outOfPlay() const {
    const glm::vec3 at = transform().position();
    if (at.y < safe_.position.y - fallDepth)
        return true;
    // A vehicle that starts outside the area (a scene still being laid out) is left to roam.
    const PlayArea* area = area_.get();
    return area && area->contains(safe_.position) && !area->contains(at);
}

// Volumes that went away without an exit (a bay removed when it was done) no longer count.
bool VehicleRecovery::clearOfTriggers() {
    std::erase_if(triggers_, [](const Ref<Collider>& c) { return !c || !c->inWorld(); });
    return triggers_.empty();
}

bool VehicleRecovery::safeNow() {
    const VehicleController* controller = object().getComponent<VehicleController>();
    if (!controller || pinned() || !upright(kUprightUp) || outOfPlay())
        return false;
    const int wheels = static_cast<int>(controller->wheelCount());
    if (controller->wheelsOnGround() * 4 < wheels * 3)
        return false;
    return controller->speed() <= safeSpeedKmh && clearOfTriggers();
}

// A place becomes the safe one once the vehicle stayed fine for one more sample after it, so a
// vehicle is never put back onto the spot it was leaving the moment things went wrong.
void VehicleRecovery::sampleSafePlace() {
    if (!safeNow()) {
        pending_ = {};
        return;
    }
    if (pending_.valid)
        safe_ = pending_;
    pending_ = currentPose();
}

void VehicleRecovery::fixedUpdate() {
    if (pinned()) {
        flippedFor_ = 0.f;
        return;
    }
    const float dt = Engine::current().time().fixedDeltaTime();
    sinceSample_ += dt;
    if (sinceSample_ >= sampleInterval) {
        sinceSample_ = 0.f;
        sampleSafePlace();
    }
    flippedFor_ = upright(kFlippedUp) ? 0.f : flippedFor_ + dt;
    if (outOfPlay() || flippedFor_ >= flippedSeconds)
        Recover();
}

void VehicleRecovery::update() {
    const bool held = Input::current().button(resetButton);
    const bool pressed = held && !resetHeld_;
    resetHeld_ = held;
    if (pressed && !playFrozen() && isPlayerVehicle())
        Recover();
}

bool VehicleRecovery::isPlayerVehicle() const {
    if (anyCameraOnAVehicle())
        return cameraOn(&object()) != nullptr;
    const VehicleController* controller = object().getComponent<VehicleController>();
    return controller && controller->canControl;
}

bool VehicleRecovery::canRecover() const {
    return !pinned() && safe_.valid;
}

void VehicleRecovery::Recover() {
    if (!canRecover())
        return;
    RigidBody* body = object().getComponent<RigidBody>();
    // Back on its wheels: the heading of the safe place, level with the ground.
    const glm::vec3 forward = safe_.rotation * glm::vec3(0.f, 0.f, 1.f);
    const float yaw = std::atan2(forward.x, forward.z);
    const glm::quat level = glm::angleAxis(yaw, glm::vec3(0.f, 1.f, 0.f));
    const glm::vec3 at = safe_.position + glm::vec3(0.f, liftOnRecovery, 0.f);
    body->teleport(at, level);
    body->setVelocity(glm::vec3(0.f));
    body->setAngularVelocity(glm::vec3(0.f));
    if (auto* controller = object().getComponent<VehicleController>())
        controller->resetMotion();
    flippedFor_ = 0.f;
    pending_ = {};
    if (ChaseCamera* camera = cameraOn(&object()))
        camera->snap();
    Log::info(fmt::format("{} put back at its last safe place", object().path()));
}

bool VehicleRecovery::RecoverPlayerVehicle() {
    if (playFrozen())
        return false;
    for (VehicleRecovery* r : Engine::current().scenes().findAll<VehicleRecovery>()) {
        if (!r->isActiveAndEnabled() || !r->isPlayerVehicle() || !r->canRecover())
            continue;
        r->Recover();
        return true;
    }
    return false;
}

void VehicleRecovery::onTriggerEnter(Collider& other) {
    if (other.isTrigger)
        triggers_.emplace_back(&other);
}

void VehicleRecovery::onTriggerExit(Collider& other) {
    auto it = std::find_if(triggers_.begin(), triggers_.end(),
                           [&](const Ref<Collider>& c) { return c.get() == &other; });
    if (it != triggers_.end())
        triggers_.erase(it);
}

}  // namespace engine
