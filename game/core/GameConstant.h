#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

// A marker the scenes carry; it holds nothing and does nothing.
class GameConstant : public engine::Component {
  public:
    static void describe(engine::ClassBuilder<GameConstant>& c);
};

}  // namespace game
