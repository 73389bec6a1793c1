#pragma once

#include <vector>

#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class Collider;
}

namespace game {

// What a machine's kinematic arm must not pass through: the ground beyond the depth its teeth
// may bite, parked machines, walls and fences. Loads (dynamic bodies such as rocks) are pushed
// out of the way by the physics instead. A machine measures before and after each joint move and
// takes back a move that reaches deeper in.
class ArmCollision {
  public:
    // A joint move may dig in this much more before it counts as pushing through.
    static constexpr float kTolerance = 0.002f;

    // The machine's own bodies (its root and every body below it): never an obstacle to itself.
    void gather(engine::SceneObject& machine);
    // The deepest reach of the machine's bodies into obstacles, in metres beyond what is allowed
    // (`digDepth` into the ground, tagged "Terrain"; a Diggable's own depth); 0 when clear.
    float depth(float digDepth) const;

  private:
    float allowance(const engine::Collider& other, float digDepth) const;

    std::vector<engine::Ref<engine::RigidBody>> bodies_;
};

}  // namespace game
