#pragma once

#include <string>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// A load to be delivered to a builder zone (a stack of fence panels, a pallet of blocks). While
// it is pickable and nothing else is carried, the carrying tool touching it takes it on; that
// brings up the zone that expects it and makes the next prop of the chain pickable. One prop is
// carried at a time across the level: the flag is shared and starts clear at each level load.
class BuilderProp : public engine::Component {
  public:
    std::string pickingObjectTag = "Builder";
    engine::Ref<engine::SceneObject> builder;
    engine::Ref<engine::SceneObject> nextProp;
    engine::Ref<engine::SceneObject> pointer;
    bool pickable = false;
    static inline bool picked = false;

    void onTriggerEnter(engine::Collider& other) override;

    static void hookLevelReset();
    static void ResetForNewRun() { picked = false; }

    static void describe(engine::ClassBuilder<BuilderProp>& c);
};

}  // namespace game
