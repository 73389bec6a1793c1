/*
 * Passes control along a list of vehicles and turns each parked one into cargo. At awake all are
 * frozen and the one at vehicleNo is released. After that NextVehicle treats the entry before
 * vehicleNo as the parked one, so the index has to be advanced before the call; nothing here
 * changes it.
 */
#include "game/machines/TruckLoader.h"

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "engine/vehicle/VehicleController.h"

namespace game {

namespace {

// Gives null for an index outside the list as well as for an empty reference, so callers test one
// pointer. The size is cast to int because -1 compared with an unsigned size would turn into a
// huge number.
engine::SceneObject* at(const std::vector<engine::Ref<engine::SceneObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size()))
        return nullptr;
    return list[index].get();
}

template <class T>
void removeComponent(engine::SceneObject& object) {
    if (auto* c = object.getComponent<T>())
        engine::scenes().destroy(*c);
}

void removeChild(engine::SceneObject& parent, std::string_view name) {
    if (auto* child = parent.findChild(name))
        engine::scenes().destroy(*child);
}

}  // namespace

void TruckLoader::describe(engine::ClassBuilder<TruckLoader>& c) {
    c.doc("Convoy loading: park each vehicle in turn, mount it on the truck's trailer.");
    c.field("vehicles", &TruckLoader::vehicles, "Vehicles in driving order; the truck last");
    c.field("vehicleParkings", &TruckLoader::vehicleParkings, "Parking target per vehicle");
    c.field("ramp", &TruckLoader::ramp, "Loading ramp, removed when the truck is next");
    c.field("vehicleCamera", &TruckLoader::vehicleCamera, "Chase camera");
    c.field("vehicleNo", &TruckLoader::vehicleNo, "Index of the vehicle being driven");
    c.method("SetVehicle", &TruckLoader::SetVehicle, "Hand control to vehicles[vehicleNo]");
    c.method("NextVehicle", &TruckLoader::NextVehicle, "Mount the parked vehicle, hand on");
}

void TruckLoader::awake() {
    for (const auto& v : vehicles) {
        if (v)
            freeze(*v);
    }
    // Has to follow the loop, which freezes the current vehicle along with the others.
    SetVehicle();
}

void TruckLoader::freeze(engine::SceneObject& vehicle) {
    if (auto* rb = vehicle.getComponent<engine::RigidBody>())
        rb->setKinematic(true);
    if (auto* controller = vehicle.getComponent<engine::VehicleController>())
        controller->canControl = false;
}

// Undoes freeze for one vehicle. With no vehicle at the index it returns early, and the parking
// target and camera stay as they were.
void TruckLoader::SetVehicle() {
    engine::SceneObject* vehicle = at(vehicles, vehicleNo);
    if (!vehicle)
        return;
    if (auto* rb = vehicle->getComponent<engine::RigidBody>())
        rb->setKinematic(false);
    if (auto* controller = vehicle->getComponent<engine::VehicleController>())
        controller->canControl = true;
    if (engine::SceneObject* parking = at(vehicleParkings, vehicleNo))
        parking->setActive(true);
    if (vehicleCamera)
        vehicleCamera->SetPlayerVehicle(vehicle);
}

void TruckLoader::NextVehicle() {
    // With four vehicles the truck is index 3: once vehicleNo is 3 the ramp goes, vehicle 2 is
    // mounted and the truck gets control.
    if (vehicleNo == static_cast<int>(vehicles.size()) - 1 && ramp)
        engine::scenes().destroy(*ramp);
    // At vehicleNo 0 this asks for index -1 and gets null, so nothing is mounted.
    engine::SceneObject* parked = at(vehicles, vehicleNo - 1);
    if (parked) {
        freeze(*parked);
        stripPhysics(*parked);
        mountOnTrailer(*parked);
    }
    SetVehicle();
}

// Everything goes at the end of the frame; the vehicle is already frozen until then.
void TruckLoader::stripPhysics(engine::SceneObject& vehicle) {
    removeComponent<engine::VehicleController>(vehicle);
    removeChild(vehicle, "Colliders");
    removeChild(vehicle, "Wheel Colliders");
    removeComponent<engine::RigidBody>(vehicle);
    // This child has a body of its own, which removing the vehicle's body does not cover. The
    // child object itself stays.
    if (auto* chassisJoint = vehicle.findChild("Chassis Joint(Clone)")) {
        removeComponent<engine::ConfigurableJoint>(*chassisJoint);
        removeComponent<engine::RigidBody>(*chassisJoint);
    }
}

void TruckLoader::mountOnTrailer(engine::SceneObject& vehicle) {
    engine::SceneObject* truck = vehicles.empty() ? nullptr : vehicles.back().get();
    engine::SceneObject* trailer = truck ? truck->findChild("Model_Trailer") : nullptr;
    // Guards child(0), which needs at least one child; without a mount the vehicle keeps its
    // present parent.
    if (!trailer || trailer->childCount() == 0)
        return;
    vehicle.setParent(trailer->child(0), true);
}

}  // namespace game
