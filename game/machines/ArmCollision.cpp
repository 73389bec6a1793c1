/*
 * Measures how far a machine's kinematic bodies reach past what each obstacle permits. gather has
 * to list the bodies first; depth then queries the physics world for each one, with allowance as
 * the limit per collider, and keeps the largest result.
 */
#include "game/machines/ArmCollision.h"

#include <algorithm>
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/machines/Diggable.h"

namespace game {

namespace {

void collectBodies(engine::SceneObject& object, std::vector<engine::Ref<engine::RigidBody>>& out) {
    if (auto* body = object.getComponent<engine::RigidBody>())
        out.emplace_back(body);
    for (std::size_t i = 0; i < object.childCount(); ++i)
        collectBodies(*object.child(i), out);
}

}  // namespace

void ArmCollision::gather(engine::SceneObject& machine) {
    // Cleared first, so gathering again replaces the list instead of doubling it.
    bodies_.clear();
    collectBodies(machine, bodies_);
}

float ArmCollision::allowance(const engine::Collider& other, float digDepth) const {
    const engine::RigidBody* body = other.attachedRigidbody();
    const bool own = std::any_of(bodies_.begin(), bodies_.end(),
                                 [&](const auto& mine) { return mine.get() == body; });
    // An infinite allowance means no depth is ever too much.
    if (own || (body && !body->isKinematic))
        return std::numeric_limits<float>::infinity();
    // Tested before the tag, so a Diggable's own depth wins over digDepth.
    if (const auto* loose = other.object().getComponent<Diggable>())
        return loose->depth;
    // With a digDepth of 0.3 the ground yields 0.3 and a wall nothing.
    return other.object().compareTag("Terrain") ? digDepth : 0.f;
}

float ArmCollision::depth(float digDepth) const {
    engine::PhysicsWorld* world = engine::PhysicsWorld::find();
    if (!world)
        return 0.f;
    float deepest = 0.f;
    const auto allowed = [&](const engine::Collider& other) { return allowance(other, digDepth); };
    for (const auto& body : bodies_) {
        if (body && body->isKinematic)
            deepest = std::max(deepest, world->penetration(*body, allowed));
    }
    return deepest;
}

}  // namespace game
