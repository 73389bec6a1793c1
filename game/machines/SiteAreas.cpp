#include "game/machines/SiteAreas.h"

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

}  // namespace game
