#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// A place to reach: the vehicle's "Parking" volume arriving can stop the vehicle, snap it onto
// the spot and start the next objective. It fires once.
class Parking : public engine::Component {
  public:
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::ClassBuilder<Parking>& c);

  private:
    void stopVehicle(engine::SceneObject& vehicle);

    bool stopVehicleOnEnter = true;
    bool showNextObjective = false;
    engine::Ref<engine::SceneObject> nextObjective;
    bool resetVehiclePosition = false;
};

}  // namespace game
