#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// Turns the way-pointer to face the current target every frame.
class TargetLookAt : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> target;

    void update() override;

    static void describe(engine::ClassBuilder<TargetLookAt>& c);
};

}  // namespace game
