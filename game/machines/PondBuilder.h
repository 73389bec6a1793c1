#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// A pond made in one go: the first dig area (a body tagged "DigArea") that meets its volume is
// sunk by `depth`, the dug-out sand pile appears and the guidance moves from `pointer` to
// `pointer1`. Its volume then switches off: it acts once.
class PondBuilder : public engine::Component {
  public:
    float depth = 0.2f;  // metres
    engine::Ref<engine::SceneObject> sandPile;
    engine::Ref<engine::SceneObject> pointer;
    engine::Ref<engine::SceneObject> pointer1;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::ClassBuilder<PondBuilder>& c);
};

}  // namespace game
