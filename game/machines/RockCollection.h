#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"

namespace game {

// A collection zone: every rock of the group brought into it counts once, the counter shows how
// many are still to bring, and the level is complete when the whole group has arrived. The count
// is shared by every zone of the level and starts from 0 with each level load. A level that ends
// on a closing shot gives the zone its end camera: the last rock switches the camera on and the
// camera completes the level when its shot is over.
class RockCollection : public engine::Component {
  public:
    engine::Ref<engine::TextLabel> _countText;
    engine::Ref<engine::SceneObject> _endCamera;
    int totalPickables = 0;

    void onTriggerEnter(engine::Collider& other) override;

    static int count() { return count_; }
    static void hookLevelReset();
    static void ResetForNewRun() { count_ = 0; }

    static void describe(engine::ClassBuilder<RockCollection>& c);

  private:
    void showCounter();
    void groupCollected();

    static inline int count_ = 0;
};

}  // namespace game
