#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/CallList.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Routine.h"

namespace game {

// Fills a pond or a pool from the first frame: the water surface rises at `fillSpeed` until it
// stands `fillAmount` above where it started; then the inflow stops, the animator on this object
// comes on, the `onFull` calls are made (a level's next task) and, with `completeLevel`, the level
// is complete two seconds later.
class FillWater : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> water;
    engine::Ref<engine::SceneObject> waterParticles;
    float fillAmount = 100.f;  // rise above the start; the target local height once started
    float fillSpeed = 0.2f;    // units a second
    bool completeLevel = false;
    engine::CallList onFull;

    static constexpr float kCompleteAfterSeconds = 2.f;

    void start() override;
    engine::Routine Fill();

    static void describe(engine::ClassBuilder<FillWater>& c);

  private:
    bool belowTarget() const;
    void full();
};

}  // namespace game
