/*
 * Keeps a traffic vehicle either driving or halted. Trigger entries and collisions call halt,
 * which pauses the path mover; trigger exits lower the counters and call goIfFree, which resumes
 * it when no hold is left. The isStopped flag also decides whether update spins the wheels.
 */
#include "game/course/Traffic.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/platform/Engine.h"

namespace game {
namespace {

constexpr const char* kPlayer = "Player";
constexpr const char* kTraffic = "Traffic";
// Wheel turns are given per frame of a 60-frames-a-second game.
constexpr float kFramesPerSecond = 60.f;

}  // namespace

void Traffic::describe(engine::ClassBuilder<Traffic>& c) {
    c.doc("A traffic vehicle: halts for the player and other traffic, spins its wheels.");
    c.field("wheels", &Traffic::wheels, "Parent whose direct children are the wheels");
    c.field("wheelRotation", &Traffic::wheelRotation,
            "Degrees a frame at 60 frames a second, about each wheel's own axes");
    c.field("isStopped", &Traffic::isStopped, "Halted (kept by the stop and go rules)");
}

void Traffic::start() {
    spline = object().getComponent<engine::PathMover>();
    if (spline)
        speed = spline->Speed();
}

void Traffic::update() {
    if (!isStopped)
        Moving();
}

void Traffic::Moving() {
    engine::SceneObject* parent = wheels.get();
    if (!parent)
        return;
    // Converts real elapsed time into 60ths of a second: a frame of 1/30 s counts as 2, so a
    // rotation of 10 turns the wheel 20 degrees.
    const float frames = engine::gameTime().unscaledDeltaTime() * kFramesPerSecond;
    for (std::size_t i = 0; i < parent->childCount(); ++i)
        parent->child(i)->transform().rotate(wheelRotation * frames, engine::Space::Self);
}

void Traffic::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag(kPlayer)) {
        // Counts colliders, not vehicles. A player with two colliders brings this to 2, and the
        // first one to leave only lowers it to 1, so the hold stays.
        ++playerPartsInside_;
        halt(true);
    } else if (other.object().compareTag(kTraffic)) {
        ++trafficPartsInside_;
        halt(false);
    }
}

void Traffic::onCollisionEnter(const engine::Collision& collision) {
    // A touch halts without changing the counters, which follow the trigger volume alone.
    if (collision.object().compareTag(kPlayer))
        halt(true);
    else if (collision.object().compareTag(kTraffic))
        halt(false);
}

void Traffic::onTriggerExit(engine::Collider& other) {
    if (other.object().compareTag(kPlayer)) {
        playerPartsInside_ = std::max(0, playerPartsInside_ - 1);
        // The hold has to be cleared before goIfFree runs, as that call tests it.
        if (playerPartsInside_ == 0)
            heldByPlayer_ = false;
        goIfFree();
    } else if (other.object().compareTag(kTraffic)) {
        trafficPartsInside_ = std::max(0, trafficPartsInside_ - 1);
        goIfFree();
    }
}

void Traffic::halt(bool byPlayer) {
    // Once set, the player's hold survives a later halt by traffic.
    heldByPlayer_ = heldByPlayer_ || byPlayer;
    if (spline)
        spline->Pause(0.f);
    isStopped = true;
}

void Traffic::goIfFree() {
    // The isStopped test keeps Resume from being called on a mover that halt has not paused.
    if (!isStopped || heldByPlayer_ || trafficPartsInside_ > 0)
        return;
    if (spline)
        spline->Resume();
    isStopped = false;
}

}  // namespace game
