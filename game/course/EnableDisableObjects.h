#pragma once

#include <string>
#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// Switches two sets of scene objects: at creation, when called, or when the right body drives
// into its volume. Switching off runs second, so an object in both sets ends up off.
class EnableDisableObjects : public engine::Component {
  public:
    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;

    void HandleObjects();

    static void describe(engine::ClassBuilder<EnableDisableObjects>& c);

  private:
    bool playOnAwake = true;
    bool isTrigger = false;
    std::string interactableTag = "Player";
    std::vector<engine::Ref<engine::SceneObject>> enableObjects;
    std::vector<engine::Ref<engine::SceneObject>> disableObjects;
};

}  // namespace game
