/*
 * Runs the rock drill prefab on flat ground and checks its swing, reach and feed under full input,
 * once at 60 and once at 20 frames a second. Each pass holds the axes before control is handed
 * over, expects no movement, then hands over and measures. The readings after half a second are
 * kept in a table so the two passes can be compared at the end.
 */
#include "game/machines/RockDrillRig.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/machines/MachineControl.h"
#include "game/machines/MachineJoints.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

constexpr const char* kSite = R"({"objects": [
  {"name": "Ground", "tag": "Terrain", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
  {"prefab": "prefabs/machines/rock_drill", "name": "Drill", "position": [0, 1.0, 0]}
]})";

class RockDrillRigTest : public testing_support::GameTest {
  protected:
    ~RockDrillRigTest() override { engine::Input::current().clearSource("test"); }
    // Swing right, reach out, drill down.
    void holdAll(float value) {
        engine::Input::current().setAxis("test", "Horizontal1", value);
        engine::Input::current().setAxis("test", "Vertical", value);
        // Vertical1 takes the opposite sign because feeding down lowers the head's local y, from
        // 3.8 at rest to 2.2 at its end.
        engine::Input::current().setAxis("test", "Vertical1", -value);
    }
    float swing() {
        return MachineJoints::signedAngle(find("Drill/Boom").transform().localEulerAngles().y);
    }
    float reach() { return find("Drill/Boom/Reach").transform().localPosition().z; }
    float feed() { return find("Drill/Boom/Reach/Mast/Head").transform().localPosition().y; }
};

// Half a second at full strength moves each joint as far at 20 frames a second as at 60; held on,
// each stops at its end; a drill that is not in control answers nothing.
TEST_F(RockDrillRigTest, SwingReachAndFeedMoveAlikeAtAnyFrameRateAndStopAtTheirEnds) {
    float after[2][3];
    int i = 0;
    for (double frame : {1.0 / 60, 1.0 / 20}) {
        SCOPED_TRACE(frame);
        // Reloading puts the joints back at their start, so both passes time the same half second
        // from rest.
        loadScene("Site", kSite);
        runSeconds(0.2, frame);
        holdAll(1.f);
        runSeconds(0.5, frame);
        EXPECT_EQ(swing(), 0.f) << "not the machine in control";
        EXPECT_FLOAT_EQ(feed(), 3.8f);
        MachineControl::handTo(&find("Drill"));
        runSeconds(0.5, frame);
        after[i][0] = swing();
        after[i][1] = reach();
        after[i][2] = feed();
        runSeconds(5, frame);
        EXPECT_NEAR(swing(), 40.f, 1e-3f);
        EXPECT_NEAR(reach(), 2.8f, 1e-4f);
        EXPECT_NEAR(feed(), 2.2f, 1e-4f) << "fed right down";
        // The axis values would otherwise still be held when the next pass begins.
        holdAll(0.f);
        ++i;
    }
    // The ramp costs 0.075 s of the half second, leaving 0.425 s at full rate, about 10.2 degrees.
    EXPECT_NEAR(after[0][0], 24.f * 0.425f, 0.6f) << "24 degrees a second, after the ramp";
    for (int joint = 0; joint < 3; ++joint)
        EXPECT_NEAR(after[0][joint], after[1][joint], 0.06f * std::abs(after[0][joint])) << joint;
}

}  // namespace
}  // namespace game
