#pragma once

#include <string>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// Shows a fixed objective text in the objective panel for as long as it is enabled.
class ObjectiveDialogue : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> objectivePanel;
    std::string dialogue;

    void onEnable() override;
    void onDisable() override;

    static void describe(engine::ClassBuilder<ObjectiveDialogue>& c);

  private:
    void show(bool visible, const std::string& text);
};

}  // namespace game
