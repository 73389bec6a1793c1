#pragma once

#include <string>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

// Under the working area (a ravine, a drop): an item with the watched tag falling in fails the
// level a second later. Each item that falls starts its own second.
class DropedItemSensor : public engine::Component {
  public:
    std::string ItemTag = "Rock";

    static constexpr float kFailDelaySeconds = 1.f;

    void onTriggerEnter(engine::Collider& other) override;
    engine::Routine LevelFailed();

    static void describe(engine::ClassBuilder<DropedItemSensor>& c);
};

}  // namespace game
