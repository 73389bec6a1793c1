#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class RigidBody;
class PhysicsWorld;

// A collision volume. On its own it is static; on a rigid body's object or anywhere below it, it
// is part of that body (the nearest body above wins). A trigger volume reports enter and exit
// instead of pushing things away. Size fields are read, with the object's scale, when the
// collider joins the world; after changing them at run time call refresh().
class Collider : public Component {
  public:
    bool isTrigger = false;
    glm::vec3 center{0.f};  // offset of the volume in the object's own space
    // How much a static collider holds what slides on it (Bullet multiplies the two sides'
    // values): 0.5 for ground and walls, a few hundredths for a belt that stones slide along.
    // A collider that is part of a body takes its body's grip.
    float friction = 0.5f;

    Collider();
    ~Collider() override;

    // The body this collider is part of, or null for a static collider.
    RigidBody* attachedRigidbody() const { return body_; }
    void setTrigger(bool trigger);
    void refresh();
    // True while the collider takes part in the simulation (enabled, object active, in a world).
    bool inWorld() const { return serial_ != 0; }

    void onEnable() override;
    void onDisable() override;

    // The Bullet shape of this volume at the given world scale, centred on the shape's origin.
    virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const = 0;

  protected:
    template <class T>
    static void describeCollider(ClassBuilder<T>& c) {
        c.field("isTrigger", static_cast<bool T::*>(&T::isTrigger),
                "Reports enter and exit instead of colliding");
        c.field("center", static_cast<glm::vec3 T::*>(&T::center),
                "Offset of the volume in the object's own space");
        c.field("friction", static_cast<float T::*>(&T::friction),
                "Grip of a static collider; 0.5 unless slippery");
    }

  private:
    friend class PhysicsWorld;
    friend class RigidBody;

    PhysicsWorld* world_ = nullptr;  // set while the collider is a member of a world
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> standalone_;  // static colliders and body triggers
    RigidBody* body_ = nullptr;
    std::uint64_t serial_ = 0;  // a new one each time the collider is placed; 0 while not placed
    bool member_ = false;
    bool placed_ = false;
    bool placedAsTrigger_ = false;
    int childIndex_ = -1;  // index in the body's compound shape
    glm::vec3 placedScale_{1.f};
    glm::mat4 lastPose_{0.f};
};

}  // namespace engine
