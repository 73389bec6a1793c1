#pragma once

#include <vector>

#include "engine/anim/TimelinePlayer.h"
#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace game {

// An intro cut-scene takes the screen: the level manager stands still (no clock, no level
// events) and the screens are hidden until the timeline has run its length.
class CutSceneCamera : public engine::Component {
  public:
    void awake() override;
    void start() override;

    void ResetCamera();

    static void describe(engine::ClassBuilder<CutSceneCamera>& c);

  private:
    engine::Ref<engine::TimelinePlayer> playableTimeline;
    engine::Ref<engine::SceneObject> gamePlayManager;
    std::vector<engine::Ref<engine::Canvas>> canvas;
};

}  // namespace game
