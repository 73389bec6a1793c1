#pragma once

#include <string>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// A fill site: each load of sand delivered into its volume disappears and the next stage of the
// heap (the site's children, in order, switched off at the start) comes up. Loads beyond the
// last stage are ignored; the last stage may complete the level after a short closing moment.
class SandCollector : public engine::Component {
  public:
    std::string objectTag = "Sand";
    engine::Ref<engine::SceneObject> excavatorArm;
    engine::Ref<engine::SceneObject> pointer;
    engine::Ref<engine::SceneObject> pointer1;
    bool completeLevel = false;
    int count = 0;

    // Seconds from the last stage to the level's completion.
    static constexpr float kCompleteDelay = 3.f;

    void onTriggerEnter(engine::Collider& other) override;
    void LevelComplete();

    static void describe(engine::ClassBuilder<SandCollector>& c);

  private:
    void lastStageShown();
};

}  // namespace game
