#pragma once

#include <string>
#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// The cut from one task of a level to the next: fade in, swap the task's controls, move things
// into place for the new task, fade out, show the next objective. The last step of a level
// completes it after a delay.
class Objective : public engine::Component {
  public:
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    void ShowNextObjective();
    engine::Routine NextObjective();

    static void describe(engine::ClassBuilder<Objective>& c);

  private:
    void LevelComplete();

    bool playOnAwake = false;
    bool isTrigger = false;
    std::string playerTag = "Player";
    std::vector<engine::Ref<engine::SceneObject>> previousTaskControls;
    std::vector<engine::Ref<engine::SceneObject>> currentTaskControls;
    bool fadeScene = true;
    engine::Ref<engine::SceneObject> fadeIn;
    engine::Ref<engine::SceneObject> fadeOut;
    engine::Ref<engine::SceneObject> objectivePanel;
    std::string nextObjective;
    std::vector<engine::Ref<engine::SceneObject>> objectsToReposition;
    std::vector<engine::Ref<engine::SceneObject>> objectsNewPosition;
    bool completeLevel = false;
    float levelCompleteDuration = 0.f;
};

}  // namespace game
