#pragma once

#include <glm/glm.hpp>

#include "engine/component/Component.h"
#include "engine/path/PathMover.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// A traffic vehicle on its path mover. It halts when the player's vehicle or another traffic
// vehicle comes into its trigger volume (the space in front of it) or touches it, and its wheels
// spin while it drives.
//
// It drives on once nothing holds it: the player's vehicle holds it from the moment it halts it
// until it has left the volume again (all of its colliders), and a traffic vehicle holds it while
// it is inside the volume. So two cars that meet both go on once the one in front has moved off,
// with or without the player anywhere near. The volume's own object is left untagged: only a
// vehicle's solid parts, tagged "Traffic", count, so the space in front of a car never halts the
// car ahead of it.
class Traffic : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> wheels;  // its direct children are the wheels
    // Per frame at 60 frames a second, about each wheel's own axes: (10, 0, 0) turns the wheels
    // 600 degrees a second at any frame rate, also while play is frozen.
    glm::vec3 wheelRotation{10.f, 0.f, 0.f};

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

    bool stopped() const { return isStopped; }

    static void describe(engine::ClassBuilder<Traffic>& c);

  private:
    void halt(bool byPlayer);
    void goIfFree();
    void Moving();

    engine::Ref<engine::PathMover> spline;
    float speed = 0.f;
    bool isStopped = false;
    bool heldByPlayer_ = false;
    int playerPartsInside_ = 0;
    int trafficPartsInside_ = 0;
};

}  // namespace game
