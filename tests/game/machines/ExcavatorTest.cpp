/*
 * Checks an excavator's joints, its tyre animation and the spot that puts it in control. Joint
 * tests hold named input axes, hand control to the machine and compare the angles reached after a
 * set time with its rate and limits. Tyre tests set the body's velocity directly and see whether
 * the scrolling components follow the rolling state. The last test drives the machine into a
 * trigger, which swaps the control sets, freezes the body and makes the excavator the machine in
 * control.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/GameConstants.h"
#include "game/course/TextureOffsetChagne.h"
#include "game/machines/Excavator.h"
#include "game/machines/ExcavatorDetector.h"
#include "game/machines/MachineControl.h"
#include "game/machines/MachineJoints.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Each angle field is a limit to both sides of zero: 25 lets the lower arm go from -25 to 25, and
// 0 pins the turret. The machine floats without gravity, its box 4 units above the ground's top,
// so it does not rest on anything.
constexpr const char* kExcavatorScene = R"({
  "objects": [
    {"name": "Ground", "position": [0, -5, 0],
     "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {
      "name": "Excavator",
      "tag": "Player",
      "components": [
        {"type": "RigidBody", "useGravity": false},
        {"type": "BoxCollider", "size": [2, 1, 3]},
        {"type": "VehicleController", "canControl": false},
        {"type": "Excavator", "lowerArm": "Excavator/Lower", "middelArm": "Excavator/Middle",
         "body": "Excavator/Turret", "upperArm": "Excavator/Upper", "angle_lowerArm": 25,
         "angle_middelArm": 20, "angle_body": 0, "angle_upperArm": 5,
         "Tyres": ["Excavator/TyreL", "Excavator/TyreR"]}
      ],
      "children": [
        {"name": "Lower"}, {"name": "Middle"}, {"name": "Turret"}, {"name": "Upper"},
        {"name": "TyreL", "components": [{"type": "MeshRenderer", "mesh": "cube"},
          {"type": "TextureOffsetChagne", "enabled": false, "ScrollOffset": [0, 1]}]},
        {"name": "TyreR", "components": [{"type": "MeshRenderer", "mesh": "cube"},
          {"type": "TextureOffsetChagne", "enabled": false, "ScrollOffset": [0, 1]}]}
      ]
    },
    {"name": "Controls", "children": [{"name": "Drive"}, {"name": "Arm", "active": false}]},
    {
      "name": "Spot",
      "position": [0, 0, 10],
      "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
        {"type": "ExcavatorDetector", "carControls": "Controls/Drive",
         "excavatorControls": "Controls/Arm"}
      ]
    },
    {"name": "Crate", "tag": "Rock", "position": [10, 0, 10],
     "components": [{"type": "RigidBody", "useGravity": false},
                    {"type": "BoxCollider", "size": [1, 1, 1]}]}
  ]
})";

class ExcavatorTest : public testing_support::GameTest {
  protected:
    void SetUp() override { loadScene("Excavator", kExcavatorScene); }
    // Releases the axes this test held, so that they do not stay pressed for a later test using
    // the same input.
    ~ExcavatorTest() override { engine::Input::current().clearSource("test"); }

    void hold(const char* axis, float value) {
        engine::Input::current().setAxis("test", axis, value);
    }
    // The component is 0 for x, 1 for y and 2 for z, in degrees as the transform reports them, so
    // -10 may come back as 350. Pass the result through signedAngle before comparing it with a
    // limit.
    float eulerOf(const char* path, int component) {
        return find(path).transform().localEulerAngles()[component];
    }
    float signedX(const char* path) { return MachineJoints::signedAngle(eulerOf(path, 0)); }
    Excavator& excavator() { return component<Excavator>("Excavator"); }
    bool tyreScrolls(const char* path) { return component<TextureOffsetChagne>(path).enabled(); }
    void rollAt(float kmh) {
        auto& rb = component<engine::RigidBody>("Excavator");
        // Dividing by 3.6 turns km/h into units a second: 3.6 km/h is 1. The speed is set again
        // after the frame, so whatever that frame did to it is undone and the caller's next frame
        // starts from the exact value.
        rb.setVelocity({0.f, 0.f, kmh / 3.6f});
        runFrames(1);
        rb.setVelocity({0.f, 0.f, kmh / 3.6f});
    }
};

// The designer's rate is degrees a frame at 60 frames a second (1 here): 60 degrees a second at
// any frame rate, ramped like hydraulics, up to the limit.
TEST_F(ExcavatorTest, AHeldAxisTurnsAtItsRateAtAnyFrameRateUpToTheLimit) {
    MachineControl::handTo(&find("Excavator"));
    for (double frameTime : {1.0 / 60, 1.0 / 30, 1.0 / 20}) {
        // Every frame rate starts from zero; otherwise the second round would begin at 18 degrees
        // and run into the 25 degree limit.
        find("Excavator/Lower").transform().setLocalEulerAngles({0, 0, 0});
        hold("Horizontal", 1.f);
        runSeconds(0.3, frameTime);
        hold("Horizontal", 0.f);
        // The release is part of the measurement. Ramping up over 0.15 seconds loses 4.5 degrees
        // and ramping down gives them back, so the total is 0.3 x 60 = 18 at each frame rate.
        runSeconds(0.3, frameTime);
        EXPECT_NEAR(signedX("Excavator/Lower"), 18.f, 0.05f) << frameTime << " s frames";
    }
    hold("Horizontal", 1.f);
    runSeconds(1);
    EXPECT_NEAR(signedX("Excavator/Lower"), 25.f, 1e-3f);
    hold("Horizontal", -1.f);
    // From one limit to the other is 50 degrees, under a second at full rate, so 1.5 seconds leave
    // time for the ramp and for slowing near the end.
    runSeconds(1.5);
    EXPECT_NEAR(signedX("Excavator/Lower"), -25.f, 1e-3f);
}

// Level 1's bucket keys must not tip the parked dumper: only the machine in control answers.
TEST_F(ExcavatorTest, OnlyTheMachineInControlAnswersItsAxesAndNothingMovesWhilePlayIsFrozen) {
    hold("Horizontal", 1.f);
    runSeconds(0.5);
    EXPECT_EQ(signedX("Excavator/Lower"), 0.f) << "no machine in control";
    MachineControl::handTo(&find("Excavator"));
    runSeconds(0.2);
    const float moving = signedX("Excavator/Lower");
    // With the ramp taken off, 0.2 seconds give (0.2 - 0.075) x 60 = 7.5 degrees. That is clearly
    // moving, yet far from the limit, so the freeze below is what stops the joint.
    EXPECT_GT(moving, 5.f);
    engine().time().setTimeScale(GameConstants::kFreezeTimeScale);
    runSeconds(0.5);
    EXPECT_EQ(signedX("Excavator/Lower"), moving) << "behind a dialog";
    engine().time().setTimeScale(1.f);
    MachineControl::handTo(nullptr);
    // The axis is still held. This half second lets the joint finish any motion left from before
    // control was taken away, so that the value read next is a settled one.
    runSeconds(0.5);
    const float stopped = signedX("Excavator/Lower");
    runSeconds(0.5);
    EXPECT_EQ(signedX("Excavator/Lower"), stopped) << "control handed to no machine";
}

TEST_F(ExcavatorTest, AJointStoredPastAHalfTurnIsReadAsNegativeAndClampedToItsLimit) {
    // No machine is in control here, so the limits apply to a joint whether or not it is being
    // driven. 350 reads as -10, which the middle arm's limit of 20 allows and the upper arm's
    // limit of 5 cuts to -5.
    find("Excavator/Middle").transform().setLocalEulerAngles({350, 0, 0});
    find("Excavator/Upper").transform().setLocalEulerAngles({350, 0, 0});
    runFrames(2);                                            // the first physics step of the run
    EXPECT_NEAR(signedX("Excavator/Middle"), -10.f, 1e-3f);  // limit 20: unchanged orientation
    EXPECT_NEAR(signedX("Excavator/Upper"), -5.f, 1e-3f);    // limit 5: pulled in at once
}

TEST_F(ExcavatorTest, LimitZeroPinsTheTurretAndMovingAJointClearsItsOtherAngles) {
    MachineControl::handTo(&find("Excavator"));
    find("Excavator/Turret").transform().setLocalEulerAngles({0, 30, 0});
    // The y and z angles are stray values on purpose: driving the joint writes x and resets the
    // other two to zero, so a pose with a tilt on those axes does not survive a move.
    find("Excavator/Lower").transform().setLocalEulerAngles({0, 15, 40});
    hold("Horizontal1", 1.f);
    hold("Horizontal", 1.f);
    runSeconds(1);
    EXPECT_NEAR(MachineJoints::signedAngle(eulerOf("Excavator/Turret", 1)), 0.f, 1e-3f);
    EXPECT_NEAR(signedX("Excavator/Lower"), 25.f, 1e-3f);
    EXPECT_NEAR(MachineJoints::signedAngle(eulerOf("Excavator/Lower", 1)), 0.f, 1e-3f);
    EXPECT_NEAR(MachineJoints::signedAngle(eulerOf("Excavator/Lower", 2)), 0.f, 1e-3f);
}

// The rolling test is strictly above 1 km/h.
TEST_F(ExcavatorTest, TyresScrollOnlyAboveOneKilometrePerHour) {
    auto& controller = component<engine::VehicleController>("Excavator");
    struct Step {
        float kmh;
        bool scrolls;
    };
    // The steps cross the threshold upwards, stay above it, drop below and cross again, so
    // switching on, holding and switching off are each covered.
    for (const Step& s : {Step{0.5f, false}, Step{1.01f, true}, Step{3.f, true}, Step{0.9f, false},
                          Step{1.01f, true}}) {
        rollAt(s.kmh);
        runFrames(1);
        EXPECT_EQ(excavator().isRotating, s.scrolls) << s.kmh << " km/h";
        EXPECT_EQ(tyreScrolls("Excavator/TyreL"), s.scrolls) << s.kmh << " km/h";
        EXPECT_EQ(tyreScrolls("Excavator/TyreR"), s.scrolls) << s.kmh << " km/h";
    }
    rollAt(1.f);
    runFrames(1);
    // The speed has to be exactly 1 or the checks below would not test the boundary. The machine
    // was rolling at 1.01 just before, so they also show that it switches off at 1.
    ASSERT_EQ(controller.speed(), 1.f);
    EXPECT_FALSE(excavator().isRotating) << "exactly 1 is standing still";
    EXPECT_FALSE(tyreScrolls("Excavator/TyreL"));
}

// The tyre components are switched only on a change, so a tyre switched by hand keeps its state
// while the machine's state holds.
TEST_F(ExcavatorTest, TyresAreTouchedOnlyWhenTheRollingStateChanges) {
    component<TextureOffsetChagne>("Excavator/TyreL").setEnabled(true);
    // The machine stands still throughout, so its rolling state never changes and nothing resets
    // the tyre.
    runFrames(5);
    EXPECT_TRUE(tyreScrolls("Excavator/TyreL"));
    EXPECT_FALSE(excavator().isRotating);
}

TEST_F(ExcavatorTest, ThePlayerDrivingIntoTheSpotSwapsControlsPinsTheMachineAndHandsItControl) {
    auto& crate = component<engine::RigidBody>("Crate");
    // The spot covers x -2 to 2. At 10 units a second the crate's leading face reaches it after
    // 0.75 seconds, so it has entered the trigger well before the checks.
    crate.setVelocity({-10.f, 0.f, 0.f});
    runSeconds(1.5);
    EXPECT_TRUE(find("Controls/Drive").activeSelf()) << "a rock is not the player";
    EXPECT_FALSE(find("Controls/Arm").activeSelf());
    EXPECT_EQ(MachineControl::inControl(), nullptr);

    auto& rb = component<engine::RigidBody>("Excavator");
    // The front of the machine starts at z 1.5 and the trigger at z 8. Those 6.5 units take about
    // 0.8 seconds at this speed, which leaves time for the handover.
    rb.setVelocity({0.f, 0.f, 8.f});
    runSeconds(1.5);
    EXPECT_FALSE(find("Controls/Drive").activeSelf());
    EXPECT_TRUE(find("Controls/Arm").activeSelf());
    EXPECT_TRUE(rb.isKinematic);
    EXPECT_EQ(MachineControl::inControl(), &find("Excavator"));
    // Taken after the body became kinematic. If the old speed still carried it, it would move 4
    // units in the next half second.
    const float z = find("Excavator").transform().position().z;
    runSeconds(0.5);
    EXPECT_NEAR(find("Excavator").transform().position().z, z, 1e-3f);
}

}  // namespace
}  // namespace game
