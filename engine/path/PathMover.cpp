/*
 * Position is kept as a segment, a direction of +1 or -1 and the distance covered on the current
 * leg. Each update runs down a pause first, then advance() spends speed times frame time along the
 * legs and place() turns that state into a position and facing. start() sets the first segment.
 */
#include "engine/path/PathMover.h"

#include <algorithm>

#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

int PathMover::waypointCount() const {
    SceneObject* p = path.get();
    return p ? static_cast<int>(p->childCount()) : 0;
}

glm::vec3 PathMover::waypoint(int index) const {
    return path->child(static_cast<std::size_t>(index))->transform().position();
}

// The Loop branch needs at least one waypoint, as it divides by the count; with four, segment 3
// going forward gives (4 + 4) % 4 = 0. Other loop types may return -1 or the count, which callers
// treat as past an end.
int PathMover::nextIndex() const {
    const int n = waypointCount();
    const int next = segment_ + direction_;
    if (loopType == Loop)
        return (next + n) % n;
    return next;
}

void PathMover::start() {
    const int n = waypointCount();
    if (n == 0)
        return;
    // Clamping lets a start index beyond the path begin at its last waypoint.
    segment_ = std::clamp(startWaypoint, 0, n - 1);
    transform().setPosition(waypoint(segment_));
    place();
}

void PathMover::Pause(float seconds) {
    paused_ = true;
    pauseLeft_ = seconds > 0.f ? seconds : 0.f;
}

void PathMover::Resume() {
    paused_ = false;
    pauseLeft_ = 0.f;
}

void PathMover::update() {
    const float dt = Engine::current().time().deltaTime();
    if (paused_) {
        if (pauseLeft_ <= 0.f)
            return;
        pauseLeft_ -= dt;
        if (pauseLeft_ > 0.f)
            return;
        // The frame in which the pause runs out goes on to move for its full time.
        Resume();
    }
    if (finished_ || waypointCount() < 2 || speed <= 0.f)
        return;
    if (advance(speed * dt))
        place();
}

// Walks the distance along the waypoints, turning at the ends as the loop type says. False when
// the mover has nowhere to go.
bool PathMover::advance(float distance) {
    const int n = waypointCount();
    // The guard ends the loop when waypoints coincide, since zero-length legs use up no distance.
    for (int guard = 0; guard < 4 * n + 4 && distance > 0.f; ++guard) {
        int next = nextIndex();
        if (next < 0 || next >= n) {
            if (loopType == Once) {
                // The segment already names the end waypoint, so place() puts the object exactly
                // there.
                finished_ = true;
                along_ = 0.f;
                return true;
            }
            direction_ = -direction_;  // ping-pong: back the way it came
            next = nextIndex();
        }
        const float length = glm::length(waypoint(next) - waypoint(segment_));
        if (along_ + distance < length) {
            along_ += distance;
            return true;
        }
        // Carries the remainder over: with 8 covered of a leg of 10, a distance of 5 leaves 3 for
        // the next leg.
        distance -= length - along_;
        along_ = 0.f;
        segment_ = next;
    }
    return true;
}

void PathMover::place() {
    const int n = waypointCount();
    if (n == 0)
        return;
    const glm::vec3 from = waypoint(segment_);
    const int next = nextIndex();
    if (finished_ || next < 0 || next >= n) {
        transform().setPosition(from);
        return;
    }
    const glm::vec3 to = waypoint(next);
    const glm::vec3 leg = to - from;
    const float length = glm::length(leg);
    transform().setPosition(length > 0.f ? from + leg * (along_ / length) : from);
    // A leg of almost no length has no usable direction, so the old facing stays.
    if (faceDirection && length > 1e-5f)
        transform().lookAt(transform().position() + leg);
}

void PathMover::describe(ClassBuilder<PathMover>& c) {
    c.doc("Moves its object along the children of a path object.");
    c.field("path", &PathMover::path, "Object whose children are the waypoints, in order");
    c.field("speed", &PathMover::speed, "World units per second (scaled time)");
    c.field("loopType", &PathMover::loopType, "0 loop, 1 ping-pong, 2 once");
    c.field("startWaypoint", &PathMover::startWaypoint, "Waypoint it starts at (0 the first)");
    c.field("faceDirection", &PathMover::faceDirection, "Turn to face the way it goes");
    c.method("Pause", &PathMover::Pause, "Halt for seconds of scaled time; 0 until resumed");
    c.method("Resume", &PathMover::Resume, "Drive on from where it halted");
}

}  // namespace engine
