#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

// One checkpoint of a route: the checkpoints are the children of one parent in route order, only
// the first active. Reaching it opens the next; reaching the last completes the level.
class CheckPoint : public engine::Component {
  public:
    void onTriggerEnter(engine::Collider& other) override;
    void LevelComplete();

    static void describe(engine::ClassBuilder<CheckPoint>& c);
};

}  // namespace game
