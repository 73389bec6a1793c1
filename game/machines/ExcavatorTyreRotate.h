#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

// Marks an excavator's tyre in the scene; it has no behaviour.
class ExcavatorTyreRotate : public engine::Component {
  public:
    static void describe(engine::ClassBuilder<ExcavatorTyreRotate>& c);
};

}  // namespace game
