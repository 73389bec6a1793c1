/*
 * Chooses what follows a completed parking. OnParking first tries the cut-scene camera, then the
 * next vehicle of a TruckLoader on the same object, and otherwise starts FinalParking, which waits
 * out the closing shot and raises the level-complete event.
 */
#include "game/course/ParkingManager.h"

#include "engine/render/Camera.h"
#include "game/core/EventManager.h"
#include "game/machines/TruckLoader.h"

namespace game {

void ParkingManager::describe(engine::ClassBuilder<ParkingManager>& c) {
    c.doc("What a completed parking leads to.");
    c.field("_finalparking", &ParkingManager::_finalparking, "This parking ends the level");
    c.field("_camera", &ParkingManager::_camera, "End-of-level camera object");
    c.field("_resetCamPosition", &ParkingManager::_resetCamPosition,
            "Start the end camera from the main camera's pose");
    c.field("_activeCutScene", &ParkingManager::_activeCutScene,
            "Only activate the camera object; it ends the level itself");
    c.method("OnParking", &ParkingManager::OnParking, "A parking has completed");
    c.routine("FinalParking", &ParkingManager::FinalParking);
}

void ParkingManager::OnParking() {
    if (_activeCutScene) {
        if (_camera)
            _camera->setActive(true);
        return;
    }
    if (!_finalparking) {
        auto* convoy = object().getComponent<TruckLoader>();
        if (convoy) {
            ++convoy->vehicleNo;
            // The number is raised before the test. With three vehicles and a start at 0, the
            // first two parkings give 1 and 2 and call NextVehicle; the third gives 3 and falls
            // through to the closing shot.
            if (convoy->vehicleNo != static_cast<int>(convoy->vehicles.size())) {
                convoy->NextVehicle();
                return;
            }
        }
    }
    startRoutine(FinalParking(), "FinalParking");
}

engine::Routine ParkingManager::FinalParking() {
    if (_camera && _resetCamPosition)
        takeOverMainCamera();
    co_await engine::WaitSeconds{kFinalShotSeconds};
    if (EventManager::Instance)
        EventManager::Instance->LevelCompleteEvent();
}

void ParkingManager::takeOverMainCamera() {
    // Without a main camera the end camera still goes on, from its own pose.
    if (engine::Camera* main = engine::Camera::main()) {
        _camera->transform().setPositionAndRotation(main->transform().position(),
                                                    main->transform().rotation());
        main->object().setActive(false);
    }
    _camera->setActive(true);
}

}  // namespace game
