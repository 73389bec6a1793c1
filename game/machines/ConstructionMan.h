#pragma once

#include <string>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class Animator;
class Walker;
}  // namespace engine

namespace game {

// The site worker's errands. Walking into a "Plant Area" he stops and picks the cement up (the
// animator's "PickObject"; the clip calls PickCement the moment his hands close on it, and he
// walks on carrying it). Walking into a "Wait Area" starts the builder standing there, once.
class ConstructionMan : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> cement;
    engine::Ref<engine::SceneObject> cementHolder;
    engine::Ref<engine::SceneObject> nextDestination;
    // The animator's bool that holds the arms in the carrying pose.
    std::string carryParameter = "Carrying";

    void onTriggerEnter(engine::Collider& other) override;

    void PickCement();

    static void describe(engine::ClassBuilder<ConstructionMan>& c);

  private:
    void pickUpAt(engine::SceneObject& area);
    void startBuilderAt(engine::SceneObject& area);
    engine::Animator* animator() const;
    engine::Walker* walker() const;
};

}  // namespace game
