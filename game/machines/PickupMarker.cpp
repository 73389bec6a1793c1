/*
 * Rescans the items at every update and switches the marker to match, keeping no state between
 * scans, so a moved, retagged or returned item is noticed at the next one.
 */
#include "game/machines/PickupMarker.h"

#include <glm/geometric.hpp>

namespace game {

void PickupMarker::describe(engine::ClassBuilder<PickupMarker>& c) {
    c.doc("Marker over a pick-up place, shown while an item still lies there.");
    c.field("items", &PickupMarker::items, "Parent of the task's items");
    c.field("loadTag", &PickupMarker::loadTag, "Tag of an item not yet delivered");
    c.field("radius", &PickupMarker::radius, "How far (m, on the ground) the place reaches");
    c.field("above", &PickupMarker::above,
            "How high (m) over this object an item still lies there");
    c.field("marker", &PickupMarker::marker, "Shown while an item lies there");
}

bool PickupMarker::anyLeft() const {
    // No item parent means nothing to pick up, so the marker is hidden.
    if (!items)
        return false;
    const glm::vec3 at = transform().position();
    for (std::size_t i = 0; i < items->childCount(); ++i) {
        const engine::SceneObject& item = *items->child(i);
        const glm::vec3 p = item.transform().position();
        const bool here = glm::length(glm::vec2(p.x - at.x, p.z - at.z)) <= radius;
        // Height has only an upper limit: an item lying below this object still counts.
        if (item.compareTag(loadTag) && here && p.y <= at.y + above)
            return true;
    }
    return false;
}

void PickupMarker::update() {
    const bool show = anyLeft();
    // Touches the marker only when its state has to change.
    if (marker && marker->activeSelf() != show)
        marker->setActive(show);
}

}  // namespace game
