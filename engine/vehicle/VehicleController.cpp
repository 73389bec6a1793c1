/*
 * Drives a Bullet raycast vehicle from the player's input or from an input set by other code. The
 * vehicle is built on the first enable from the rigid body and the wheel components found under
 * the object; enabling and disabling then add it to and remove it from the physics world. Each
 * fixed step reads the input, turns the pedals into a force and a brake, eases the steering and
 * hands the results to Bullet wheel by wheel. update() copies Bullet's wheel poses back to the
 * wheel objects. Wheel i in wheels_ is Bullet's wheel i throughout.
 */
#include "engine/vehicle/VehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/vehicle/VehicleSettings.h"
#include "engine/vehicle/VehicleWheel.h"

namespace engine {
namespace {

// Wheels look for ground through the physics world, past trigger volumes and the vehicle's own
// chassis.
class WheelRaycaster : public btVehicleRaycaster {
  public:
    WheelRaycaster(PhysicsWorld& world, const RigidBody& chassis)
        : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        const glm::vec3 a = toGlm(from);
        const glm::vec3 delta = toGlm(to) - a;
        const float length = glm::length(delta);
        // A ray without length has no direction, and the fraction below would divide by zero.
        if (length <= 0.f)
            return nullptr;
        RaycastHit hit;
        RaycastOptions options;
        options.ignoreBody = &chassis_;
        if (!world_.raycast(a, delta, length, hit, options))
            return nullptr;
        result.m_hitPointInWorld = toBt(hit.point);
        result.m_hitNormalInWorld = toBt(hit.normal);
        // Bullet wants the hit as a share of the ray: 0.3 m along a 0.6 m ray is 0.5.
        result.m_distFraction = hit.distance / length;
        // Bullet only needs to know that something is there.
        return hit.collider ? static_cast<void*>(hit.collider) : static_cast<void*>(this);
    }

  private:
    PhysicsWorld& world_;
    const RigidBody& chassis_;
};

// Speeds within 1 km/h of zero count as standing, so a vehicle that barely creeps still answers
// the pedal with drive instead of braking.
constexpr float kStandstillKmh = 1.f;

}  // namespace

VehicleController::VehicleController() = default;

VehicleController::~VehicleController() {
    // The world holds a plain pointer to the vehicle, so it must be removed before vehicle_ is
    // destroyed. The world itself may already be gone.
    if (inWorld_) {
        if (PhysicsWorld* w = PhysicsWorld::find())
            w->removeAction(vehicle_.get());
    }
}

// Both checks come before anything is created, so after a failure vehicle_ is still null and the
// next enable tries again.
bool VehicleController::build() {
    PhysicsWorld* world = PhysicsWorld::find();
    body_ = object().getComponent<RigidBody>();
    if (!world || !body_) {
        Log::error(fmt::format("VehicleController on \"{}\" needs a RigidBody on the same object",
                               object().path()));
        return false;
    }
    std::vector<VehicleWheel*> wheels;
    object().getComponentsInChildren(wheels, true);
    if (wheels.size() < 4) {
        Log::error(fmt::format("VehicleController on \"{}\" has {} wheels; it needs four or more",
                               object().path(), wheels.size()));
        return false;
    }
    // Bullet keeps only a plain pointer to the raycaster, so it is held in a member for the
    // vehicle to use later.
    raycaster_ = std::make_unique<WheelRaycaster>(*world, *body_);
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &body_->bullet(), raycaster_.get());
    // Right, up and forward are the x, y and z axes, which the wheel directions below and
    // transform().forward() rely on.
    vehicle_->setCoordinateSystem(0, 1, 2);
    // Wheel positions are taken once, relative to the body's centre of mass.
    const glm::mat4 frame = glm::translate(glm::mat4(1.f), transform().position()) *
                            glm::mat4_cast(transform().rotation()) *
                            glm::translate(glm::mat4(1.f), body_->centerOfMass);
    // The object's scale is left out of the frame, so wheel offsets from the centre of mass come
    // out in world units.
    const glm::mat4 toChassis = glm::inverse(frame);
    for (VehicleWheel* w : wheels) {
        const glm::vec3 centre = glm::vec3(toChassis * glm::vec4(w->transform().position(), 1.f));
        // Bullet hangs the wheel below this point by the suspension length, so raising it by the
        // rest length puts the wheel where it was placed when the spring is at rest: a centre at
        // -0.4 with a rest length of 0.3 connects at -0.1.
        const glm::vec3 connection = centre + glm::vec3(0, suspensionRestLength, 0);
        btWheelInfo& info =
            vehicle_->addWheel(toBt(connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                               suspensionRestLength, w->radius, tuning, w->steers);
        info.m_suspensionStiffness = suspensionStiffness;
        info.m_wheelsDampingRelaxation = suspensionDamping;
        info.m_wheelsDampingCompression = suspensionCompression;
        info.m_frictionSlip = frictionSlip;
        info.m_rollInfluence = rollInfluence;
        info.m_maxSuspensionForce = maxSuspensionForce;
        // Bullet takes this one in centimetres: 0.3 m becomes 30.
        info.m_maxSuspensionTravelCm = suspensionRestLength * 100.f;
        // Added in the same order as addWheel(), so that the index matches Bullet's in the loops
        // of drive() and update().
        wheels_.emplace_back(w);
    }
    return true;
}

void VehicleController::onEnable() {
    // Later enables reuse the vehicle already built, so wheels or suspension values changed after
    // the first one are not picked up here.
    if (!vehicle_ && !build())
        return;
    if (PhysicsWorld* w = PhysicsWorld::find()) {
        w->addAction(vehicle_.get());
        inWorld_ = true;
    }
}

void VehicleController::onDisable() {
    if (!inWorld_)
        return;
    if (PhysicsWorld* w = PhysicsWorld::find())
        w->removeAction(vehicle_.get());
    inWorld_ = false;
}

float VehicleController::forwardSpeedKmh() const {
    if (!body_)
        return 0.f;
    // Bullet's own figure is only refreshed inside its step; this one is current.
    const glm::vec3 forward = transform().forward();
    // The sign tells the direction, negative when rolling backwards, and pedals() depends on it.
    // 10 m/s is 36 km/h.
    return glm::dot(body_->velocity(), forward) * 3.6f;
}

float VehicleController::speed() const {
    // Unlike forwardSpeedKmh() this includes sliding and falling, and it is never negative.
    return body_ ? glm::length(body_->velocity()) * 3.6f : 0.f;
}

void VehicleController::setInput(const VehicleInput& input) {
    // The override stays in force until clearInput(). It replaces the player's input but not
    // canControl, which fixedUpdate() checks first.
    override_ = input;
    hasOverride_ = true;
}

void VehicleController::clearInput() {
    hasOverride_ = false;
}

VehicleInput VehicleController::readDriver() const {
    if (hasOverride_)
        return override_;
    const Input& input = Input::current();
    VehicleInput in;
    in.gas = std::clamp(input.axis("Gas"), 0.f, 1.f);
    in.brake = std::clamp(input.axis("Brake"), 0.f, 1.f);
    // Steering is not limited here; drive() clamps it, which covers an override as well.
    in.steer = input.axis("Steer");
    in.handbrake = input.button("Handbrake");
    // A held pad, key or stick steers; the phone's tilt steers only while none does.
    const VehicleSettings& settings = VehicleSettings::current();
    // The comparison with exactly 0 works with the on-screen stick and wheel because both publish
    // exactly 0 at rest.
    if (settings.steerByAccelerometer && in.steer == 0.f)
        in.steer = settings.steerForTilt(input.acceleration().x);
    return in;
}

void VehicleController::fixedUpdate() {
    if (!vehicle_ || !inWorld_ || !body_ || !body_->inWorld())
        return;
    drive(canControl ? readDriver() : VehicleInput{});
}

// Forces in newtons. Bullet takes a wheel's brake as the most impulse it may spend in one step,
// so the brake is handed over as force times the step.
VehicleController::Pedals VehicleController::pedals(const VehicleInput& in, float kmh) const {
    Pedals p;
    if (!canControl) {
        // The stronger of the two brakes goes to every wheel, whether or not it is a handbrake
        // wheel.
        p.brake = std::max(brakeForce, handbrakeForce);
        return p;
    }
    // Gas is looked at first and returns, so with both pedals down the brake pedal has no effect.
    if (in.gas > 0.f) {
        if (kmh < -kStandstillKmh) {
            p.brake = brakeForce * in.gas;  // rolling backwards: gas brakes first
        } else if (kmh < topSpeed) {
            // At topSpeed or above with the gas down, neither a force nor a brake is set, so the
            // vehicle coasts.
            p.force = engineForce * in.gas;
        }
        return p;
    }
    if (in.brake > 0.f) {
        // The same pedal slows a vehicle moving forwards and then, from 1 km/h down, drives it
        // backwards until it reaches reverseTopSpeed.
        if (kmh > kStandstillKmh) {
            p.brake = brakeForce * in.brake;
        } else if (kmh > -reverseTopSpeed) {
            p.force = -reverseForce * in.brake;  // standing: the brake pedal reverses
        }
        return p;
    }
    p.brake = rollingResistance;
    return p;
}

void VehicleController::drive(const VehicleInput& in) {
    applied_ = in;
    const float kmh = forwardSpeedKmh();
    const float dt = Engine::current().time().fixedDeltaTime();
    const Pedals p = pedals(in, kmh);

    // Lighter steering at speed keeps a fast vehicle from flipping over in a turn.
    const float speedShare = std::clamp(std::abs(kmh) / std::max(topSpeed, 1.f), 0.f, 1.f);
    // With 30 degrees at a standstill and 10 at top speed, half of top speed allows 20. Beyond top
    // speed the share stays at 1, so the limit does not shrink further.
    const float limit = maxSteerAngle + (steerAngleAtTopSpeed - maxSteerAngle) * speedShare;
    const float target = std::clamp(in.steer, -1.f, 1.f) * limit;
    // The rate is based on the standstill lock, so the wheels turn equally fast at any speed: 3
    // locks per second of 30 degrees over 0.02 s is 1.8 degrees a step.
    const float step = steerSpeed * maxSteerAngle * dt;
    steerAngle_ += std::clamp(target - steerAngle_, -step, step);

    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        // A wheel component may be gone while Bullet's wheel remains. Such a wheel neither steers
        // nor drives but still takes the pedal brake.
        VehicleWheel* w = wheels_[i].get();
        const bool steers = w ? w->steers : false;
        const bool driven = w ? w->driven : false;
        const bool held = w && w->handbrake && in.handbrake;
        const float brake = held ? std::max(p.brake, handbrakeForce) : p.brake;
        vehicle_->setSteeringValue(steers ? glm::radians(steerAngle_) : 0.f, i);
        // A wheel held by the handbrake gets no engine force, so gas and handbrake do not work
        // against each other on it.
        vehicle_->applyEngineForce(driven && !held ? p.force : 0.f, i);
        // A brake of 3000 N over a 0.02 s step is handed over as 60.
        vehicle_->setBrake(brake * dt, i);
    }
}

int VehicleController::wheelsOnGround() const {
    if (!vehicle_)
        return 0;
    // Bullet clears a wheel's contact flag whenever the wheel's pose is read back (our update());
    // the ground it found stays until its next cast.
    int touching = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        if (vehicle_->getWheelInfo(i).m_raycastInfo.m_groundObject)
            ++touching;
    }
    return touching;
}

// Clears the steering, the suspension and the wheels' roll. The body's own position and velocity
// are not touched here.
void VehicleController::resetMotion() {
    steerAngle_ = 0.f;
    if (!vehicle_)
        return;
    vehicle_->resetSuspension();
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        btWheelInfo& info = vehicle_->getWheelInfo(i);
        info.m_rotation = 0.f;
        info.m_deltaRotation = 0.f;
        info.m_steering = 0.f;
    }
}

// The wheel objects show where Bullet's wheels are: suspension travel, steering and roll.
void VehicleController::update() {
    if (!vehicle_)
        return;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        VehicleWheel* w = wheels_[i].get();
        if (!w)
            continue;
        // This must run before the pose is read, as it is what computes m_worldTransform. Passing
        // false bases it on the body's simulated pose instead of the interpolated one.
        vehicle_->updateWheelTransform(i, false);
        const btTransform& t = vehicle_->getWheelInfo(i).m_worldTransform;
        w->transform().setPositionAndRotation(toGlm(t.getOrigin()), toGlm(t.getRotation()));
    }
}

void VehicleController::describe(ClassBuilder<VehicleController>& c) {
    c.doc("A drivable vehicle: a rigid body on this object, four or more VehicleWheel children.");
    c.field("engineForce", &VehicleController::engineForce, "Newtons per driven wheel, full gas");
    c.field("reverseForce", &VehicleController::reverseForce, "Newtons per driven wheel reversing");
    c.field("topSpeed", &VehicleController::topSpeed, "km/h; no engine force above it");
    c.field("reverseTopSpeed", &VehicleController::reverseTopSpeed, "km/h backwards");
    c.field("brakeForce", &VehicleController::brakeForce, "Newtons on every wheel, full brake");
    c.field("handbrakeForce", &VehicleController::handbrakeForce,
            "Newtons on each handbrake wheel");
    c.field("rollingResistance", &VehicleController::rollingResistance,
            "Newtons on every wheel while no pedal is pressed");
    c.field("maxSteerAngle", &VehicleController::maxSteerAngle, "Degrees at a standstill");
    c.field("steerAngleAtTopSpeed", &VehicleController::steerAngleAtTopSpeed,
            "Degrees at top speed");
    c.field("steerSpeed", &VehicleController::steerSpeed, "Full locks per second");
    c.field("suspensionRestLength", &VehicleController::suspensionRestLength, "Metres");
    c.field("suspensionStiffness", &VehicleController::suspensionStiffness, "Per kilogram");
    c.field("suspensionDamping", &VehicleController::suspensionDamping, "Rebound damping");
    c.field("suspensionCompression", &VehicleController::suspensionCompression,
            "Compression damping");
    c.field("maxSuspensionForce", &VehicleController::maxSuspensionForce, "Newtons per wheel");
    c.field("frictionSlip", &VehicleController::frictionSlip, "Tyre grip");
    c.field("rollInfluence", &VehicleController::rollInfluence,
            "0..1; lower keeps the body flatter in turns");
    c.field("canControl", &VehicleController::canControl,
            "Follows its driver; when cleared it ignores input and brakes");
    c.method("SetCanControl", &VehicleController::SetCanControl,
             "Follow the driver (true) or ignore it and brake (false)");
}

}  // namespace engine
