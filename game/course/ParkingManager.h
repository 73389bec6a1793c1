#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// Decides what a completed parking leads to: an end-of-level camera object, the next vehicle of a
// convoy, or the closing shot and the level-complete event.
class ParkingManager : public engine::Component {
  public:
    // Seconds of the closing shot before the level counts as complete.
    static constexpr float kFinalShotSeconds = 3.f;

    void OnParking();
    engine::Routine FinalParking();

    static void describe(engine::ClassBuilder<ParkingManager>& c);

  private:
    void takeOverMainCamera();

    bool _finalparking = false;
    engine::Ref<engine::SceneObject> _camera;
    bool _resetCamPosition = true;
    bool _activeCutScene = false;
};

}  // namespace game
