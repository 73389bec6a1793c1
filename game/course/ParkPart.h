#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// A piece of the park that a level builds (a fence, the kiosk, the pond, a road): the park shows
// it finished once that level has been won, and as a building site before. While the player plays
// the level that builds it, it is a building site again, for the level to build on. "Won" is read
// from "LevelOpened": winning a level opens the next.
class ParkPart : public engine::Component {
  public:
    int builtByLevel = 2;
    engine::Ref<engine::SceneObject> finished;
    engine::Ref<engine::SceneObject> building;

    void awake() override;
    bool built() const;

    static void describe(engine::ClassBuilder<ParkPart>& c);
};

}  // namespace game
