/*
 * Small helpers that close an area's box volume and turn a person about the vertical axis towards
 * a place.
 */
#include "game/machines/SiteAreas.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"

namespace game {

void SiteAreas::closeVolume(engine::SceneObject& area) {
    if (auto* volume = area.getComponent<engine::BoxCollider>())
        volume->setEnabled(false);
}

void SiteAreas::face(engine::SceneObject& person, const glm::vec3& place) {
    const glm::vec3 away = place - person.transform().position();
    // Within 0.01 units across the ground there is no dependable direction, so the present facing
    // stays.
    if (away.x * away.x + away.z * away.z < 1e-4f)
        return;
    // The yaw is measured from +Z: a place straight along +X gives 90 degrees. Height is left out,
    // which keeps the person upright.
    const float yaw = std::atan2(away.x, away.z);
    person.transform().setRotation(glm::angleAxis(yaw, glm::vec3(0.f, 1.f, 0.f)));
}

}  // namespace game
