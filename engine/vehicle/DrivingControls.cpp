/*
 * Applies the player's control scheme by setting the two shared steering flags and showing one of
 * three groups of on-screen controls. start() feeds the stored choice through the same
 * ChangeScheme() that is registered for calls by name.
 */
#include "engine/vehicle/DrivingControls.h"

#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneObject.h"
#include "engine/vehicle/VehicleSettings.h"

namespace engine {

void DrivingControls::start() {
    ChangeScheme(Prefs::getInt("Controls", 0));
}

void DrivingControls::ChangeScheme(int controls) {
    // The value is used as an index into the groups below, so the range check must come first.
    if (controls < Buttons || controls > SteeringWheel)
        return;
    scheme_ = controls;
    VehicleSettings& settings = VehicleSettings::current();
    settings.steerByAccelerometer = controls == Tilt;
    settings.steerByWheel = controls == SteeringWheel;
    // Groups are switched off first so that a hold button of the old scheme lets go of its axis
    // before the new one can press it.
    const Ref<SceneObject>* groups[] = {&buttonControls, &tiltControls, &steeringWheelControls};
    // The group order has to match the Scheme values: for 1, groups 0 and 2 are hidden and the
    // tilt group is shown. Groups that are not set are skipped.
    for (int i = 0; i < 3; ++i) {
        if (i != controls && *groups[i])
            (*groups[i])->setActive(false);
    }
    if (*groups[controls])
        (*groups[controls])->setActive(true);
}

void DrivingControls::describe(ClassBuilder<DrivingControls>& c) {
    c.doc("On-screen driving controls; shows the group of the player's control scheme.");
    c.field("buttonControls", &DrivingControls::buttonControls, "Group shown for scheme 0");
    c.field("tiltControls", &DrivingControls::tiltControls, "Group shown for scheme 1");
    c.field("steeringWheelControls", &DrivingControls::steeringWheelControls,
            "Group shown for scheme 2");
    c.method("ChangeScheme", &DrivingControls::ChangeScheme,
             "Apply a \"Controls\" value: 0 buttons, 1 tilt, 2 steering wheel");
}

}  // namespace engine
