/*
 * Tests whether a world position lies inside a box that moves and turns with its object.
 */
#include "engine/vehicle/PlayArea.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

bool PlayArea::contains(const glm::vec3& world) const {
    // Undoes the object's position and rotation, but not its scale, so the size stays in world
    // units.
    const glm::vec3 local =
        glm::inverse(transform().rotation()) * (world - transform().position()) - center;
    const glm::vec3 half = size * 0.5f;
    // The faces count as inside: a width of 100 accepts -50 to 50.
    return glm::all(glm::lessThanEqual(glm::abs(local), half));
}

PlayArea* PlayArea::find() {
    return Engine::current().scenes().findFirst<PlayArea>();
}

void PlayArea::describe(ClassBuilder<PlayArea>& c) {
    c.doc("The playable part of the map: a vehicle outside this box is put back.");
    c.field("center", &PlayArea::center, "Middle of the box in the object's own space");
    c.field("size", &PlayArea::size, "Metres across, high and long");
}

}  // namespace engine
