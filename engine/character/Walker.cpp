#include "engine/character/Walker.h"

#include <btBulletCollisionCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

constexpr glm::vec3 kUp{0.f, 1.f, 0.f};
constexpr float kTiny = 1e-5f;

glm::vec3 flat(glm::vec3 v) {
    v.y = 0.f;
    return v;
}

}  // namespace

Walker::Walker() = default;
Walker::~Walker() = default;

// The capsule is read once: the walker's size is its collider's.
bool Walker::build() {
    world_ = PhysicsWorld::find();
    body_.reset(object().getComponent<RigidBody>());
    auto* capsule = object().getComponent<CapsuleCollider>();
    if (!world_ || !body_ || !capsule) {
        Log::error(fmt::format(
            "Walker on \"{}\" needs a CapsuleCollider and a RigidBody on the same object",
            object().path()));
        return false;
    }
    capsule_.reset(capsule);
    const glm::vec3 scale = glm::abs(transform().lossyScale());
    const float radius = capsule->radius * std::max(scale.x, scale.z);
    height_ = std::max(capsule->height * scale.y, 2.f * radius);
    centreHeight_ = capsule->center.y * scale.y;
    skin_ = std::clamp(radius * 0.05f, 0.005f, 0.015f);
    shape_ = std::make_unique<btCapsuleShape>(radius - skin_, height_ - 2.f * radius);
    body_->setKinematic(true);
    animator_.reset(object().getComponentInChildren<Animator>());
    return true;
}

void Walker::onEnable() {
    if (!shape_)
        build();
    velocity_ = glm::vec3(0.f);
    grounded_ = false;
}

void Walker::setInput(const WalkerInput& input) {
    override_ = input;
    hasOverride_ = true;
}

void Walker::clearInput() {
    hasOverride_ = false;
}

WalkerInput Walker::readDriver() const {
    if (hasOverride_)
        return override_;
    const Input& input = Input::current();
    WalkerInput in;
    in.move.x = std::clamp(input.axis("Steer"), -1.f, 1.f);
    in.move.y = std::clamp(input.axis("Gas"), 0.f, 1.f) - std::clamp(input.axis("Brake"), 0.f, 1.f);
    return in;
}

// The stick's direction laid on the ground around the view: up is where the camera looks.
glm::vec3 Walker::onTheGround(glm::vec2 move) const {
    const float length = glm::length(move);
    if (length < kTiny)
        return glm::vec3(0.f);
    if (length > 1.f)
        move /= length;
    SceneObject* eye = view.get();
    if (!eye) {
        Camera* camera = Camera::drawing();
        eye = camera ? &camera->object() : nullptr;
    }
    glm::vec3 forward = eye ? flat(eye->transform().forward()) : glm::vec3(0, 0, 1);
    if (glm::length(forward) < 1e-3f)  // looking straight down: the top of the picture
        forward = eye ? flat(eye->transform().up()) : glm::vec3(0, 0, 1);
    forward = glm::normalize(forward);
    const glm::vec3 right = glm::cross(kUp, forward);
    return right * move.x + forward * move.y;
}

void Walker::fixedUpdate() {
    if (!shape_ || !body_ || !capsule_)
        return;
    if (!body_->isKinematic)
        body_->setKinematic(true);  // only the walker moves the walker
    const float dt = Engine::current().time().fixedDeltaTime();
    applied_ = canControl ? readDriver() : WalkerInput{};
    const glm::vec3 wish = onTheGround(applied_.move);
    accelerate(wish * walkSpeed, dt);
    face(wish, dt);
    move(dt);
}

// Feet on the ground take it to the wished speed; off the ground (falling, sliding down a slope
// too steep to stand on) nothing holds it back and a push steers it only a little.
void Walker::accelerate(const glm::vec3& wanted, float dt) {
    constexpr float kAirControl = 0.3f;
    if (!grounded_ && glm::length(wanted) < kTiny)
        return;
    const glm::vec3 now = flat(velocity_);
    glm::vec3 change = wanted - now;
    const float most = acceleration * dt * (grounded_ ? 1.f : kAirControl);
    const float length = glm::length(change);
    if (length > most)
        change *= most / length;
    velocity_ = glm::vec3(now.x + change.x, velocity_.y, now.z + change.z);
}

void Walker::face(const glm::vec3& wish, float dt) {
    if (glm::length(wish) < 0.05f)
        return;
    const glm::vec3 forward = flat(transform().forward());
    const float now = glm::length(forward) > kTiny ? std::atan2(forward.x, forward.z) : 0.f;
    const float target = std::atan2(wish.x, wish.z);
    const float diff = std::remainder(target - now, glm::two_pi<float>());
    const float most = glm::radians(turnSpeed) * dt;
    const float yaw = now + std::clamp(diff, -most, most);
    transform().setRotation(glm::angleAxis(yaw, kUp));
}

void Walker::move(float dt) {
    const glm::vec3 from = transform().position();
    bool lifted = false;
    glm::vec3 to = liftedOutOfGround(from, lifted);
    if (lifted) {
        grounded_ = true;
    } else if (grounded_) {
        to = walkOnGround(from, flat(velocity_) * dt);
    } else {
        const float g = -world_->gravity().y;
        velocity_.y = std::max(velocity_.y - g * dt, -maxFallSpeed);
        to = fall(from, velocity_ * dt);
    }
    if (grounded_)
        velocity_.y = 0.f;
    speed_ = glm::length(flat(to - from)) / dt;
    if (to != from)
        transform().setPosition(to);
}

// Up by a step, along, and down again: so steps and bumps are walked over, and slopes followed
// up and down. When that ends on ground too steep to stand on (or on nothing), the same move is
// tried without the step, as a plain slide along the ground.
glm::vec3 Walker::walkOnGround(const glm::vec3& feet, const glm::vec3& along) {
    if (glm::length(along) < kTiny)
        return standOrFall(feet);
    const Cast up = cast(feet, {0.f, stepHeight, 0.f});
    const glm::vec3 moved = slide(up.feet, along, true);
    const Cast down = cast(moved, {0.f, -(up.feet.y - feet.y) - stepHeight, 0.f});
    const float highest = feet.y + stepHeight + skin_;
    if (down.hit && canStandOn(down, highest))
        return down.feet;
    const glm::vec3 plain = slide(feet, along, true);
    const Cast ground = cast(plain, {0.f, -stepHeight, 0.f});
    if (ground.hit && canStandOn(ground, highest))
        return ground.feet;
    grounded_ = false;  // walked off an edge, or onto a slope too steep to stand on
    return plain;
}

// A walker at rest stays exactly where it stands, so it never creeps down a slope.
glm::vec3 Walker::standOrFall(const glm::vec3& feet) {
    const Cast probe = cast(feet, {0.f, -4.f * skin_, 0.f});
    grounded_ = probe.hit && canStandOn(probe, feet.y + skin_);
    return feet;
}

glm::vec3 Walker::fall(const glm::vec3& feet, const glm::vec3& delta) {
    const glm::vec3 at = slide(feet, delta, false);
    if (velocity_.y > 0.f)
        return at;
    const Cast probe = cast(at, {0.f, -4.f * skin_, 0.f});
    if (probe.hit && canStandOn(probe, at.y + skin_)) {
        grounded_ = true;
        return probe.feet;
    }
    return at;
}

// As far along `delta` as the capsule goes before it touches something, a skin short of it.
// Straight up or down (the step, the drop to the ground) it stays on its vertical line, so a
// walker never creeps sideways down a slope; any other way it stands off along the surface's
// normal, so sliding along a wall or a slope is never taken for running into it.
Walker::Cast Walker::cast(const glm::vec3& feet, const glm::vec3& delta) {
    Cast c{feet + delta};
    const float length = glm::length(delta);
    if (length < kTiny)
        return Cast{feet};
    const glm::vec3 centre = feet + glm::vec3(0.f, centreHeight_, 0.f);
    SweepHit hit;
    if (!world_->sweep(*shape_, centre, centre + delta, hit, ignoringItself()))
        return c;
    const glm::vec3 direction = delta / length;
    if (delta.x == 0.f && delta.z == 0.f) {
        const float facing = std::max(0.2f, glm::dot(-direction, hit.normal));
        // A walker already closer than a skin (it was put down so) backs off to a skin's distance.
        c.feet = feet + direction * std::max(-skin_, hit.fraction * length - skin_ / facing);
    } else {
        c.feet = feet + direction * (hit.fraction * length) + hit.normal * skin_;
    }
    c.hit = true;
    c.normal = hit.normal;
    c.point = hit.point;
    return c;
}

// Moves and slides along what it meets, a few times round. Walking, it goes only level (the
// step down after it follows the ground): what is too steep to stand on is an upright wall to
// slide along, and ground it could stand on ends the move there, so nothing is climbed on the
// way. Falling, it slides along whatever it meets.
glm::vec3 Walker::slide(glm::vec3 feet, glm::vec3 delta, bool walking) {
    for (int i = 0; i < 4 && glm::length(delta) > kTiny; ++i) {
        const Cast c = cast(feet, delta);
        const glm::vec3 travelled = c.feet - feet;
        feet = c.feet;
        if (!c.hit)
            break;
        glm::vec3 n = c.normal;
        if (walking) {
            n = flat(n);
            if (walkable(c.normal) || glm::length(n) < kTiny)
                break;
            n = glm::normalize(n);
        }
        delta -= travelled;
        const float into = glm::dot(delta, n);
        if (into < 0.f)
            delta -= into * n;
        if (!grounded_ && glm::dot(velocity_, n) < 0.f)
            velocity_ -= glm::dot(velocity_, n) * n;  // a wall or a slope takes the speed into it
    }
    return feet;
}

bool Walker::walkable(const glm::vec3& normal) const {
    return normal.y >= std::cos(glm::radians(maxSlope));
}

// The rounded foot of a capsule meets the edge of a step at a slant; what it stands on is the
// surface just past that edge, so that is what is looked at. Nothing above `highest` counts: a
// capsule would otherwise ride up the edge of a wall a little more with every stride.
bool Walker::canStandOn(const Cast& c, float highest) {
    if (c.feet.y > highest)
        return false;
    if (walkable(c.normal))
        return true;
    const glm::vec3 outward = flat(c.point - (c.feet + glm::vec3(0.f, centreHeight_, 0.f)));
    const glm::vec3 step =
        glm::length(outward) > kTiny ? glm::normalize(outward) * 0.02f : glm::vec3(0.f);
    RaycastHit ground;
    const glm::vec3 from = c.point + step + glm::vec3(0.f, 0.1f, 0.f);
    return world_->raycast(from, -kUp, 0.2f, ground, ignoringItself()) && walkable(ground.normal) &&
           ground.point.y <= highest;
}

// Something solid through the walker's middle (it was put down inside the ground, or the ground
// rose under it): it stands up on top of it.
glm::vec3 Walker::liftedOutOfGround(const glm::vec3& feet, bool& lifted) {
    RaycastHit hit;
    const glm::vec3 head = feet + glm::vec3(0.f, height_, 0.f);
    lifted = world_->raycast(head, -kUp, height_, hit, ignoringItself()) && walkable(hit.normal) &&
             hit.point.y > feet.y + skin_;
    if (!lifted)
        return feet;
    velocity_.y = 0.f;
    return {feet.x, hit.point.y + skin_, feet.z};
}

RaycastOptions Walker::ignoringItself() const {
    RaycastOptions options;
    options.ignoreBody = body_.get();
    return options;
}

void Walker::update() {
    if (Animator* a = animator_.get())
        a->setFloat(speedParameter, speed_);
}

void Walker::describe(ClassBuilder<Walker>& c) {
    c.doc("A person on foot steered by the driving axes relative to the camera.");
    c.field("walkSpeed", &Walker::walkSpeed, "Metres a second at full stride");
    c.field("acceleration", &Walker::acceleration, "Metres a second per second to full stride");
    c.field("turnSpeed", &Walker::turnSpeed, "Degrees a second it turns to face its way");
    c.field("stepHeight", &Walker::stepHeight, "Highest step walked up, metres");
    c.field("maxSlope", &Walker::maxSlope, "Steepest ground it walks on, degrees");
    c.field("maxFallSpeed", &Walker::maxFallSpeed, "Metres a second");
    c.field("canControl", &Walker::canControl,
            "Follows its driver; when cleared it ignores input and stands");
    c.field("view", &Walker::view, "Camera whose facing is forward; empty: the one drawing");
    c.field("speedParameter", &Walker::speedParameter,
            "Float parameter of the animator below that gets the speed");
    c.method("SetCanControl", &Walker::SetCanControl, "Follow the driver (true) or stand (false)");
}

}  // namespace engine
