#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// At the excavator's operating spot: the machine arriving swaps the driving pad for the arm pads,
// stands still while the arm works and becomes the machine in control.
class ExcavatorDetector : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> carControls;
    engine::Ref<engine::SceneObject> excavatorControls;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::ClassBuilder<ExcavatorDetector>& c);
};

}  // namespace game
