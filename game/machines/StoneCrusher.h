#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/component/Component.h"
#include "engine/io/Prefab.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace game {

// The crusher's throat, a trigger volume: each rock of the group dropped in is crushed (sound,
// effect, gone) and the bar shows how much of the group is left. When the group is used up the
// end camera comes on, the rest of the group goes and the level is complete five seconds later.
class StoneCrusher : public engine::Component {
  public:
    bool destroyAfterTime = true;
    std::string itemTag = "Rock";
    std::shared_ptr<engine::Prefab> prefabInstance;
    std::shared_ptr<engine::AudioClip> clip;
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::SceneObject> endCamera;
    int totalPickables = 0;

    static constexpr float kEndShotSeconds = 5.f;

    void onTriggerEnter(engine::Collider& other) override;
    void LevelComplete();

    static void describe(engine::ClassBuilder<StoneCrusher>& c);

  private:
    void groupUsedUp(engine::SceneObject& group);
};

}  // namespace game
