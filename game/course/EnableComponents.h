#pragma once

#include "engine/component/Component.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Registry.h"

namespace game {

// Switches on a collision volume that the scene keeps off until play begins.
class EnableComponents : public engine::Component {
  public:
    engine::Ref<engine::BoxCollider> col;

    void start() override;

    static void describe(engine::ClassBuilder<EnableComponents>& c);
};

}  // namespace game
