#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// A visitor walked by the player with an on-screen joystick along a route of checkpoints: the
// children of `path`, in order, of which only the next one is switched on. Reaching the last one
// completes the level.
class VisitorPath : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> path;
    engine::Ref<engine::SceneObject> joystick;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::ClassBuilder<VisitorPath>& c);
};

}  // namespace game
