#include "game/machines/ExcavatorDetector.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace game {

void ExcavatorDetector::describe(engine::ClassBuilder<ExcavatorDetector>& c) {
    c.doc("Operating spot of the excavator: driving pad off, arm pads on, machine pinned.");
    c.field("carControls", &ExcavatorDetector::carControls, "On-screen driving controls");
    c.field("excavatorControls", &ExcavatorDetector::excavatorControls, "On-screen arm controls");
}

void ExcavatorDetector::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& machine = other.object();
    if (!machine.compareTag("Player"))
        return;
    if (carControls)
        carControls->setActive(false);
    if (excavatorControls)
        excavatorControls->setActive(true);
    if (auto* body = machine.getComponent<engine::RigidBody>())
        body->setKinematic(true);
}

}  // namespace game
