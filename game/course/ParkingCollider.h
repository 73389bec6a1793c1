#pragma once

#include <cstdint>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

class GamePlayUIManager;

// One of the two sensors of a parking bay. Both occupied at once fill the progress bar in two
// seconds; a full bar counts the parking and removes the bay. The occupied count is shared by
// every sensor of every bay and starts from 0 with each level load.
class ParkingCollider : public engine::Component {
  public:
    // Fill per second of scaled time: full after two seconds.
    static constexpr float kFillRate = 0.5f;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    engine::Routine FillProgressBar();

    static std::int32_t occupied() { return count; }
    // Each level load (a restart included) starts with empty bays.
    static void hookLevelReset();
    static void ResetForNewRun() { count = 0; }

    static void describe(engine::ClassBuilder<ParkingCollider>& c);

  private:
    void stopFill();
    void hideBar();
    void completeParking();

    static inline std::int32_t count = 0;
    engine::Ref<GamePlayUIManager> gpuic;
    engine::RoutineHandle lastCoroutine;
};

}  // namespace game
