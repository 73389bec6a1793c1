#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

// Keeps its object across scene loads.
class DummyBar : public engine::Component {
  public:
    void awake() override;

    static void describe(engine::ClassBuilder<DummyBar>& c);
};

}  // namespace game
