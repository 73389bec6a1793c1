#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// Level data's way of saying who works the machine axes: switched on with a task, it hands
// control to `machine` (its root, the object with the machine component); left empty, to no
// machine, as for a closing shot.
class TakeControl : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> machine;

    void onEnable() override;

    static void describe(engine::ClassBuilder<TakeControl>& c);
};

}  // namespace game
