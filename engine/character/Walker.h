#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/component/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"

class btCapsuleShape;

namespace engine {

struct RaycastOptions;
class Animator;
class CapsuleCollider;
class PhysicsWorld;
class RigidBody;
class SceneObject;

// What a walker's driver asks for one physics step: a direction on the ground relative to the
// view, x to the right and y away from the camera, as long as 1 at full stride. The walking
// stick, the keyboard, a gamepad, a scenario or an autopilot fill it; the walker never reads
// devices.
struct WalkerInput {
    glm::vec2 move{0.f};
};

// A person on foot: an upright capsule (the CapsuleCollider on its object, with a kinematic
// RigidBody so that trigger volumes see it) that walks over the ground at a steady speed.
//
// Each physics step it reads the driving axes, as a vehicle does: "Gas" walks away from the
// camera, "Brake" towards it, "Steer" to the right (+) or left (-). It turns to face where it
// walks. It keeps its feet on the ground, walks up gentle slopes and steps no higher than
// `stepHeight`, stops at walls and steep slopes and slides down those that are too steep to stand
// on; it stands still on a slope it can stand on. Moves are swept through the physics world, so
// it never passes through a wall or the ground, however long the step. While it cannot be
// controlled it ignores its driver and comes to a stand.
//
// The origin of its object is at its feet. The animator on its model gets the walking speed in
// metres a second as the float parameter `speedParameter` every frame.
class Walker : public Component {
  public:
    float walkSpeed = 3.2f;     // metres a second at full stride
    float acceleration = 14.f;  // metres a second, per second, towards the wished speed
    float turnSpeed = 600.f;    // degrees a second
    float stepHeight = 0.35f;   // the highest step it walks up (and down without falling)
    float maxSlope = 45.f;      // degrees; steeper ground is a wall, and slides it down
    float maxFallSpeed = 30.f;  // metres a second
    bool canControl = true;
    Ref<SceneObject> view;  // whose facing is "forward"; empty: the camera that draws
    std::string speedParameter = "Speed";

    Walker();
    ~Walker() override;

    // Ground speed in metres a second over the last physics step.
    float speed() const { return speed_; }
    bool grounded() const { return grounded_; }
    glm::vec3 velocity() const { return velocity_; }

    // Replaces the driving axes for the next steps (autopilot, tests); cleared by clearInput().
    void setInput(const WalkerInput& input);
    // For scene wiring: the walker follows its driver (true) or stands (false).
    void SetCanControl(bool control) { canControl = control; }
    void clearInput();
    const WalkerInput& lastInput() const { return applied_; }

    void onEnable() override;
    void fixedUpdate() override;
    void update() override;

    static void describe(ClassBuilder<Walker>& c);

  private:
    struct Cast {
        glm::vec3 feet;
        bool hit = false;
        glm::vec3 normal{0.f, 1.f, 0.f};
        glm::vec3 point{0.f};
    };

    bool build();
    WalkerInput readDriver() const;
    glm::vec3 onTheGround(glm::vec2 move) const;
    void accelerate(const glm::vec3& wish, float dt);
    void face(const glm::vec3& wish, float dt);
    void move(float dt);
    glm::vec3 walkOnGround(const glm::vec3& feet, const glm::vec3& along);
    glm::vec3 fall(const glm::vec3& feet, const glm::vec3& delta);
    glm::vec3 standOrFall(const glm::vec3& feet);
    Cast cast(const glm::vec3& feet, const glm::vec3& delta);
    glm::vec3 slide(glm::vec3 feet, glm::vec3 delta, bool walking);
    bool canStandOn(const Cast& c, float highest);
    bool walkable(const glm::vec3& normal) const;
    glm::vec3 liftedOutOfGround(const glm::vec3& feet, bool& lifted);
    RaycastOptions ignoringItself() const;

    PhysicsWorld* world_ = nullptr;
    Ref<RigidBody> body_;
    Ref<CapsuleCollider> capsule_;
    std::unique_ptr<btCapsuleShape> shape_;  // the capsule a skin thinner, for sweeps
    float centreHeight_ = 0.9f;              // capsule centre above the feet
    float height_ = 1.8f;
    float skin_ = 0.02f;

    bool hasOverride_ = false;
    WalkerInput override_;
    WalkerInput applied_;
    glm::vec3 velocity_{0.f};
    bool grounded_ = false;
    float speed_ = 0.f;
    Ref<Animator> animator_;
};

}  // namespace engine
