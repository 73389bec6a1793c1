#pragma once

#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"
#include "engine/vehicle/ChaseCamera.h"

namespace game {

// A convoy loaded onto the truck one vehicle at a time: each parked vehicle loses its physics and
// rides on the trailer, and control and the chase camera pass to the next one. The truck, last in
// the list, is parked last.
class TruckLoader : public engine::Component {
  public:
    std::vector<engine::Ref<engine::SceneObject>> vehicles;
    std::vector<engine::Ref<engine::SceneObject>> vehicleParkings;
    engine::Ref<engine::SceneObject> ramp;
    engine::Ref<engine::ChaseCamera> vehicleCamera;
    int vehicleNo = 0;

    void awake() override;

    void SetVehicle();
    void NextVehicle();

    static void describe(engine::ClassBuilder<TruckLoader>& c);

  private:
    static void freeze(engine::SceneObject& vehicle);
    static void stripPhysics(engine::SceneObject& vehicle);
    void mountOnTrailer(engine::SceneObject& vehicle);
};

}  // namespace game
