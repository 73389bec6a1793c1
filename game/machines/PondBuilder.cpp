/*
 * Sinks a dig area on contact, then swaps the scene objects that show the work is done.
 */
#include "game/machines/PondBuilder.h"

#include "engine/physics/BoxCollider.h"

namespace game {

void PondBuilder::describe(engine::ClassBuilder<PondBuilder>& c) {
    c.doc("One-shot pond: sinks the first dig area that meets it, shows the sand pile.");
    c.field("depth", &PondBuilder::depth, "Metres the dig area is sunk");
    c.field("sandPile", &PondBuilder::sandPile, "The dug-out sand, shown afterwards");
    c.field("pointer", &PondBuilder::pointer, "Guidance marker hidden afterwards");
    c.field("pointer1", &PondBuilder::pointer1, "Guidance marker shown afterwards");
}

void PondBuilder::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("DigArea"))
        return;
    engine::Transform& pond = other.object().transform();
    // Lowers the area along world Y: from a height of 1 m, a depth of 0.2 leaves it at 0.8.
    pond.setPosition(pond.position() - glm::vec3(0.f, depth, 0.f));
    // Switching the box off is what makes this act once; left on, another contact would sink the
    // area further.
    if (auto* volume = object().getComponent<engine::BoxCollider>())
        volume->setEnabled(false);
    engine::setActive(sandPile, true);
    engine::setActive(pointer, false);
    engine::setActive(pointer1, true);
}

}  // namespace game
