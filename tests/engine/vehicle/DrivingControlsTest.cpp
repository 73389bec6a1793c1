/*
 * Checks the on-screen driving controls through what they leave behind: which control group is
 * active, which steering flags are set, and what the engine's input reads. Each test creates its
 * own engine first and then a small rig of control groups, so the rig goes out of scope before the
 * engine. Schemes are switched on the rig's controls component, while buttons and the wheel are
 * worked directly and read back as axes.
 */
#include <gtest/gtest.h>

#include "engine/ui/HoldButton.h"
#include "engine/platform/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneObject.h"
#include "engine/vehicle/DrivingControls.h"
#include "engine/vehicle/SteeringWheel.h"
#include "engine/vehicle/VehicleSettings.h"

using namespace engine;

namespace {

// The members are initialised in the order they are declared, so root has to stay first: the three
// groups take its address as their parent.
struct Rig {
    SceneObject& root = scenes().createObject("Controls");
    SceneObject& buttons = scenes().createObject("Buttons", &root);
    SceneObject& tilt = scenes().createObject("Tilt", &root);
    SceneObject& wheel = scenes().createObject("Wheel", &root);
    DrivingControls* controls = nullptr;
    Rig() {
        controls = root.addComponent<DrivingControls>();
        controls->buttonControls = &buttons;
        controls->tiltControls = &tilt;
        controls->steeringWheelControls = &wheel;
    }
};

TEST(DrivingControls, StartReadsTheStoredSchemeAndChangeSchemeSwitchesGroupsAndFlags) {
    Engine engine;
    Prefs::install(nullptr);
    // Stored before the rig exists and before the first frame runs, so the expected scheme 2 can
    // come from the preference.
    Prefs::setInt("Controls", 2);
    Rig rig;
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(rig.controls->scheme(), 2);

    struct Case {
        int controls;
        bool buttons, tilt, wheel, byAccelerometer, byWheel;
    } cases[] = {
        {0, true, false, false, false, false},
        {1, false, true, false, true, false},
        {2, false, false, true, false, true},
        {3, false, false, true, false, true},  // not a scheme: nothing changes
    };
    // The rows run in order on one rig, and the last depends on the one before it: 3 changes
    // nothing, so the wheel group and flag left by 2 are still expected. Moving that row elsewhere
    // would change its expected values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controls);
        rig.controls->ChangeScheme(c.controls);
        EXPECT_EQ(rig.buttons.activeSelf(), c.buttons);
        EXPECT_EQ(rig.tilt.activeSelf(), c.tilt);
        EXPECT_EQ(rig.wheel.activeSelf(), c.wheel);
        EXPECT_EQ(VehicleSettings::current().steerByAccelerometer, c.byAccelerometer);
        EXPECT_EQ(VehicleSettings::current().steerByWheel, c.byWheel);
    }
    Prefs::install(nullptr);
}

TEST(DrivingControls, HoldButtonsReadExactlyZeroWhenReleasedOrHidden) {
    Engine engine;
    Rig rig;
    auto* gas = rig.buttons.addComponent<HoldButton>();
    gas->axis = "Gas";
    auto* left = rig.buttons.addComponent<HoldButton>();
    left->axis = "Steer";
    // A button can feed an axis value and a named button with one press; the negative value makes
    // this one pull Steer to the left.
    left->value = -1.f;
    left->button = "Handbrake";
    rig.controls->ChangeScheme(0);

    gas->Press();
    left->Press();
    EXPECT_EQ(engine.input().axis("Gas"), 1.f);
    EXPECT_EQ(engine.input().axis("Steer"), -1.f);
    EXPECT_TRUE(engine.input().button("Handbrake"));
    gas->Release();
    EXPECT_EQ(engine.input().axis("Gas"), 0.f);

    rig.controls->ChangeScheme(1);  // the button group is hidden under the finger
    EXPECT_EQ(engine.input().axis("Steer"), 0.f);
    EXPECT_FALSE(engine.input().button("Handbrake"));
    left->Press();  // a hidden button cannot be pressed
    EXPECT_EQ(engine.input().axis("Steer"), 0.f);
}

TEST(DrivingControls, SteeringWheelFeedsSteerAndSpringsBackInRealTime) {
    Engine engine;
    Rig rig;
    auto* wheel = rig.wheel.addComponent<SteeringWheel>();
    // 135 reads as half, which puts full steer at 270; 1000 lies far past that and the axis still
    // reads 1.
    wheel->Turn(135.f);
    EXPECT_FLOAT_EQ(engine.input().axis("Steer"), 0.5f);
    wheel->Turn(1000.f);
    EXPECT_FLOAT_EQ(engine.input().axis("Steer"), 1.f);

    engine.time().setTimeScale(0.0001f);  // frozen play does not hold the wheel
    wheel->Release();
    // Sixty frames are one second of real time but only 0.0001 s of scaled time, so a spring
    // running on scaled time would hardly have moved. The comparison with zero is exact: the wheel
    // has to land on it, not just come near.
    for (int i = 0; i < 60; ++i)
        engine.runFrame(1.0 / 60);
    EXPECT_EQ(wheel->angle(), 0.f);
    EXPECT_EQ(engine.input().axis("Steer"), 0.f);
}

}  // namespace
