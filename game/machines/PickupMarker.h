#pragma once

#include <string>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// The marker over the place a task's items are picked up from (level 1's rock pile): shown while
// one of them (a child of `items` still tagged `loadTag`) lies there, within `radius` of this
// object on the ground plane and no higher than `above` over it, and hidden once the last one is
// lifted away, so it never points at an empty pile. An item that comes back brings it back.
class PickupMarker : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> items;
    std::string loadTag = "Rock";
    float radius = 2.f;
    float above = 1.f;
    engine::Ref<engine::SceneObject> marker;

    void update() override;
    bool anyLeft() const;

    static void describe(engine::ClassBuilder<PickupMarker>& c);
};

}  // namespace game
