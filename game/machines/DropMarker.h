#pragma once

#include <glm/glm.hpp>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// Shows where a carried load would land: a disc on whatever lies straight below the bucket (or a
// crane's hook), and a thin plumb line down to it, so the player can judge depth from any camera.
// The disc and line stand hidden while nothing is below within reach.
class DropMarker : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> source;  // the bucket or hook
    glm::vec3 offset{0.f};                    // where the load sits, in the source's own space
    engine::Ref<engine::SceneObject> disc;
    engine::Ref<engine::SceneObject> line;  // a unit-tall cylinder, stretched to the drop
    float maxDistance = 30.f;
    // Read: metres from the load down to what lies below it, while `overGround`.
    float height = 0.f;
    bool overGround = false;

    void lateUpdate() override;
    void onDisable() override;

    static void describe(engine::ClassBuilder<DropMarker>& c);

  private:
    void show(bool visible);
};

}  // namespace game
