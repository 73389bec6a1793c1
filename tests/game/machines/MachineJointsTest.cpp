/*
 * Checks the static joint helpers that turn, slide or stretch one component of a transform and
 * keep it inside a range. Each helper takes a step and two limits and returns the value it settled
 * on, which the tests compare with what the transform then holds.
 */
#include <gtest/gtest.h>

#include "engine/platform/Engine.h"
#include "game/machines/MachineJoints.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

class MachineJointsTest : public testing_support::GameTest {
  protected:
    void SetUp() override { loadScene("Joints", R"({"objects": [{"name": "Joint"}]})"); }
    engine::Transform& joint() { return find("Joint").transform(); }
};

TEST(MachineJointAngles, AnglesAboveAHalfTurnReadAsNegative) {
    EXPECT_FLOAT_EQ(MachineJoints::signedAngle(350.f), -10.f);
    EXPECT_FLOAT_EQ(MachineJoints::signedAngle(180.f), 180.f);
    EXPECT_FLOAT_EQ(MachineJoints::signedAngle(180.5f), -179.5f);
    EXPECT_FLOAT_EQ(MachineJoints::signedAngle(25.f), 25.f);
}

// A crane's slewing joint turns about Z and keeps the tilt the scene gave it.
TEST_F(MachineJointsTest, AZJointKeepsItsOtherAnglesAndClampsToATwoSidedRange) {
    // The Z angle of 350 reads as -10, and the step of -30 takes it to -40, which clamps to -25.
    // Unsigned, 320 would have clamped to 5 instead.
    joint().setLocalEulerAngles({10.f, 20.f, 350.f});
    EXPECT_NEAR(MachineJoints::rotateZ(joint(), -30.f, -25.f, 5.f), -25.f, 1e-4f);
    const glm::vec3 e = joint().localEulerAngles();
    EXPECT_NEAR(e.x, 10.f, 1e-3f);
    EXPECT_NEAR(e.y, 20.f, 1e-3f);
    EXPECT_NEAR(MachineJoints::signedAngle(e.z), -25.f, 1e-3f);
}

TEST_F(MachineJointsTest, LinearJointsMoveOneComponentWithinTheirRange) {
    joint().setLocalPosition({1.f, 2.f, 3.f});
    joint().setLocalScale({1.f, 1.f, 1.f});
    struct Case {
        float step;
        float expected;
    };
    // From 2 the steps lead to 2.5, 12 and -8, and the last two are held at the limits 4 and -1.
    for (const Case& c : {Case{0.5f, 2.5f}, Case{10.f, 4.f}, Case{-10.f, -1.f}}) {
        // Starts each case from 2 again, since the call before has moved the joint.
        joint().setLocalPosition({1.f, 2.f, 3.f});
        EXPECT_FLOAT_EQ(MachineJoints::slidePosition(joint(), 1, c.step, -1.f, 4.f), c.expected);
        EXPECT_EQ(joint().localPosition(), glm::vec3(1.f, c.expected, 3.f));
    }
    // Scale 1 plus 5 gives 6, held at 3.
    EXPECT_FLOAT_EQ(MachineJoints::slideScale(joint(), 2, 5.f, 0.5f, 3.f), 3.f);
    EXPECT_EQ(joint().localScale(), glm::vec3(1.f, 1.f, 3.f));
}

}  // namespace
}  // namespace game
