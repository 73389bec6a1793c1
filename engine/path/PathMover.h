#pragma once

#include <glm/glm.hpp>

#include "engine/component/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"

namespace engine {

class SceneObject;

// Moves its object along a path: the children of `path`, in order, are the waypoints; it starts
// at `startWaypoint`, so several cars can share one round. Speed is in world units per second of
// scaled time, so frozen play leaves it nearly still. At the end it goes round again, turns back,
// or stops, and it faces the way it is going.
class PathMover : public Component {
  public:
    enum LoopType { Loop = 0, PingPong = 1, Once = 2 };

    Ref<SceneObject> path;
    float speed = 5.f;
    int loopType = Loop;
    int startWaypoint = 0;
    bool faceDirection = true;

    // Halts for that many seconds of scaled time; 0 halts until Resume().
    void Pause(float seconds);
    void Resume();
    float Speed() const { return speed; }
    bool paused() const { return paused_; }
    // Waypoint the mover last passed, and the distance covered since.
    int segment() const { return segment_; }
    float distanceOnSegment() const { return along_; }

    void start() override;
    void update() override;

    static void describe(ClassBuilder<PathMover>& c);

  private:
    int waypointCount() const;
    glm::vec3 waypoint(int index) const;
    int nextIndex() const;
    bool advance(float distance);
    void place();

    int segment_ = 0;
    int direction_ = 1;
    float along_ = 0.f;
    bool paused_ = false;
    float pauseLeft_ = 0.f;  // 0 while paused until resumed
    bool finished_ = false;
};

}  // namespace engine
