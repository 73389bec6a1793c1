#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// A target of the way-pointer: while it is active the pointer shows and faces it.
class PointerTarget : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> pointer;

    void onEnable() override;
    void start() override;
    void onDisable() override;

    static void describe(engine::ClassBuilder<PointerTarget>& c);

  private:
    void pointHere();
};

}  // namespace game
