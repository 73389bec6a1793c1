/*
 * Moves an animal in a two-state loop: update() either counts down restLeft_ or hands the frame to
 * walk(), and walking_ says which. setOff() picks target_ and starts a walk, and rest() ends it
 * and draws the next pause. Each step turns first, then moves, then is pulled back into the area.
 * Whether the animal swims is not stored here but read from the clip being played, which
 * AnimalBehaviour changes from outside.
 */
#include "game/course/AnimalWander.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>

#include "engine/anim/Animation.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"

namespace game {
namespace {

constexpr float kArrived = 0.3f;      // metres from the spot it walks to
constexpr float kWalkOnAngle = 35.f;  // it turns on the spot while the spot lies further round

float headingOf(const glm::vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

// The turn from one heading to another, -180..180 degrees.
float turnBetween(float from, float to) {
    // Adding 540 keeps the value positive for headings within -180..180, since fmod keeps the sign
    // of its input. From 170 to -170: 200, less 180, is a turn of 20 degrees, not -340.
    float d = std::fmod(to - from + 540.f, 360.f) - 180.f;
    return d;
}

}  // namespace

void AnimalWander::describe(engine::ClassBuilder<AnimalWander>& c) {
    c.doc("Ambles about a rectangle of its enclosure: stands, turns, walks, stands again.");
    c.field("area", &AnimalWander::area, "Roaming area: its scale spans x by z in its own frame");
    c.field("walkSpeed", &AnimalWander::walkSpeed, "Metres a second");
    c.field("swimSpeed", &AnimalWander::swimSpeed, "Metres a second in the water (0: walkSpeed)");
    c.field("turnSpeed", &AnimalWander::turnSpeed, "Degrees a second");
    c.field("restMin", &AnimalWander::restMin, "Seconds standing between walks, at least");
    c.field("restMax", &AnimalWander::restMax, "Seconds standing between walks, at most");
    c.field("seed", &AnimalWander::seed, "Random seed; 0 picks one from the object's place");
}

void AnimalWander::start() {
    // The object's path is hashed so that animals with seed 0 get different walks, each from its
    // own path.
    const auto mix =
        seed != 0 ? static_cast<std::size_t>(seed) : std::hash<std::string>{}(object().path());
    rng_.seed(static_cast<std::uint32_t>(mix));
    if (auto* animation = object().getComponent<engine::Animation>())
        landClip_ = animation->clip;
    // It starts out standing in whatever pose its clip player (and AnimationDelay) gave it.
    restLeft_ = random(0.f, restMax);
}

float AnimalWander::random(float from, float to) {
    // An empty or reversed range yields its lower end, because the standard distribution requires
    // its bounds in order.
    if (to <= from)
        return from;
    return std::uniform_real_distribution<float>(from, to)(rng_);
}

void AnimalWander::update() {
    const float dt = engine::gameTime().deltaTime();
    if (walking_) {
        walk(dt);
        return;
    }
    // The countdown runs only while standing, and a walk that begins here takes its first step on
    // the next frame.
    restLeft_ -= dt;
    if (restLeft_ <= 0.f)
        setOff();
}

void AnimalWander::rest() {
    walking_ = false;
    restLeft_ = random(restMin, restMax);
    showGait();
}

void AnimalWander::setOff() {
    engine::SceneObject* roam = area.get();
    if (!roam) {
        // Without an area it stays standing and looks again after restMax seconds.
        restLeft_ = restMax;
        return;
    }
    // The area is a unit square in its own frame, so its scale sets the real size: at x scale 10,
    // a local 0.5 lies 5 metres from the centre.
    const glm::vec3 spot(random(-0.5f, 0.5f), 0.f, random(-0.5f, 0.5f));
    target_ = roam->transform().transformPoint(spot);
    // The target takes the animal's own height, so the height of the area object has no effect.
    target_.y = transform().position().y;
    walking_ = true;
    showGait();
}

void AnimalWander::walk(float dt) {
    glm::vec3 toTarget = target_ - transform().position();
    // Distance and heading are measured on the flat, so a height difference cannot keep it from
    // arriving.
    toTarget.y = 0.f;
    const float distance = glm::length(toTarget);
    if (distance < kArrived) {
        rest();
        return;
    }
    turnTowards(toTarget, turnSpeed * dt);
    const float off = std::abs(turnBetween(headingOf(transform().forward()), headingOf(toTarget)));
    // Until it faces within kWalkOnAngle of the spot it only turns; from there it walks and turns
    // together, which makes the path a curve.
    if (off > kWalkOnAngle)
        return;
    const float speed = swimming() && swimSpeed > 0.f ? swimSpeed : walkSpeed;
    glm::vec3 ahead = transform().forward();
    ahead.y = 0.f;
    // The step is capped at the distance left, so a long frame cannot carry it past the spot.
    transform().translate(glm::normalize(ahead) * std::min(distance, speed * dt),
                          engine::Space::World);
    keepInside();
}

void AnimalWander::turnTowards(const glm::vec3& direction, float maxDegrees) {
    const float now = headingOf(transform().forward());
    const float turn = std::clamp(turnBetween(now, headingOf(direction)), -maxDegrees, maxDegrees);
    // The rotation is rebuilt from the heading alone, which drops any pitch or roll. At 90 degrees
    // a second, a frame of 0.02 s turns it by at most 1.8.
    transform().setRotation(glm::angleAxis(glm::radians(now + turn), glm::vec3(0.f, 1.f, 0.f)));
}

// Walking straight between two spots of a rectangle stays in it; turning on the way could cut a
// corner, so the animal is held inside whatever happens.
void AnimalWander::keepInside() {
    engine::SceneObject* roam = area.get();
    if (!roam)
        return;
    const engine::Transform& frame = roam->transform();
    glm::vec3 local = frame.inverseTransformPoint(transform().position());
    // Clamped in the area's frame, so a rotated area works too: at x scale 10, 5.2 metres out is
    // local 0.52 and comes back to 0.5.
    const glm::vec3 held(std::clamp(local.x, -0.5f, 0.5f), local.y,
                         std::clamp(local.z, -0.5f, 0.5f));
    if (held != local)
        transform().setPosition(frame.transformPoint(held));
}

bool AnimalWander::swimming() const {
    auto* animation = object().getComponent<engine::Animation>();
    const engine::AnimationClip* playing = animation ? animation->playingClip() : nullptr;
    return playing && playing->name == "swim";
}

void AnimalWander::showGait() {
    auto* animation = object().getComponent<engine::Animation>();
    // A swimming animal keeps its clip when it stops or sets off; only onTriggerExit() ends the
    // swimming.
    if (!animation || swimming())
        return;
    animation->play(walking_ ? "walk" : "idle");
}

// Out of the water: back on its feet, with its land clip as the one it stands with.
void AnimalWander::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag("Animal"))
        return;
    auto* animation = object().getComponent<engine::Animation>();
    if (!animation || !swimming())
        return;
    if (landClip_)
        animation->clip = landClip_;
    // Played directly, because showGait() would return while the swim clip is still the one
    // playing.
    animation->play(walking_ ? "walk" : "idle");
}

}  // namespace game
