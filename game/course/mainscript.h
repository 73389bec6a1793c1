#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

// A button's way to ask for an interstitial.
class mainscript : public engine::Component {
  public:
    void Showad(int index);

    static void describe(engine::ClassBuilder<mainscript>& c);
};

}  // namespace game
