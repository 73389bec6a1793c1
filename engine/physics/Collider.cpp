/*
 * Passes a collider's enabling, changes and destruction on to the physics world. Enabling looks
 * the world up; the other calls go through world_ and do nothing while it is null.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_)
        world_->forget(*this);
}

void Collider::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::find())
        w->colliderEnabled(*this);
}

void Collider::onDisable() {
    if (world_)
        world_->colliderDisabled(*this);
}

void Collider::setTrigger(bool trigger) {
    if (isTrigger == trigger)
        return;
    // The flag must change before refresh(), which tells the world about it.
    isTrigger = trigger;
    refresh();
}

void Collider::refresh() {
    if (world_)
        world_->colliderChanged(*this);
}

}  // namespace engine
