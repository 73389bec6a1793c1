#pragma once

#include <string>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

// A trigger volume over ground the vehicle must not enter: the player's body entering it loses
// the level at once, every time.
class NonGroundSurface : public engine::Component {
  public:
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::ClassBuilder<NonGroundSurface>& c);

  private:
    std::string playerTag = "Player";
};

}  // namespace game
