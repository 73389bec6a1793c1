#include "game/machines/SiteAreas.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

void SiteAreas::closeVolume(engine::SceneObject& area) {
    if (auto* volume = area.getComponent<engine::BoxCollider>())
        volume->setEnabled(false);
}

// The builder is found by the one thing asked of it, its StartBuilding.
void SiteAreas::startBuilding(engine::SceneObject& area) {
    for (const auto& c : area.components()) {
        const engine::MethodInfo* start =
            c->classInfo() ? c->classInfo()->method("StartBuilding") : nullptr;
        if (start && start->call) {
            start->call(*c, {});
            return;
        }
    }
}

void SiteAreas::face(engine::SceneObject& person, const glm::vec3& place) {
    const glm::vec3 away = place - person.transform().position();
    if (away.x * away.x + away.z * away.z < 1e-4f)
        return;
    const float yaw = std::atan2(away.x, away.z);
    person.transform().setRotation(glm::angleAxis(yaw, glm::vec3(0.f, 1.f, 0.f)));
}

}  // namespace game
