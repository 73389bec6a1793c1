#include "game/machines/HydraulicJoint.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

// Holds `held` for `seconds`, then lets go for half a second; returns the travel.
float holdThenRelease(HydraulicJoint& joint, float held, float seconds, double frameTime) {
    float travel = 0.f;
    const int frames = static_cast<int>(seconds / frameTime + 0.5);
    for (int i = 0; i < frames; ++i)
        travel += joint.step(held, 30.f, static_cast<float>(frameTime));
    for (int i = 0; i < static_cast<int>(0.5 / frameTime + 0.5); ++i)
        travel += joint.step(0.f, 30.f, static_cast<float>(frameTime));
    return travel;
}

// What the ramp takes at the start it gives back after the release: a hold of T seconds travels
// T x rate, the same at any frame rate. A tap shorter than the ramp never reaches full speed, so
// it moves less: fine work with the keys.
TEST(HydraulicJoint, AHoldTravelsTheSameAtAnyFrameRate) {
    struct Case {
        double frameTime;
        float held;
        float seconds;
        float travel;
    };
    for (const Case& c : {Case{1.0 / 60, 1.f, 1.f, 30.f}, Case{1.0 / 30, 1.f, 1.f, 30.f},
                          Case{1.0 / 20, 1.f, 1.f, 30.f}, Case{1.0 / 20, -0.5f, 1.f, -15.f},
                          Case{1.0 / 60, 1.f, 0.1f, 2.f}, Case{1.0 / 20, 1.f, 0.1f, 2.f}}) {
        HydraulicJoint joint;
        EXPECT_NEAR(holdThenRelease(joint, c.held, c.seconds, c.frameTime), c.travel, 0.02f)
            << c.frameTime << " s frames, " << c.held << " for " << c.seconds << " s";
        EXPECT_EQ(joint.drive(), 0.f) << "at rest again";
    }
}

TEST(HydraulicJoint, SpeedRampsUpAndDownOverAboutASixthOfASecond) {
    HydraulicJoint joint;
    const float frame = 1.f / 60.f;
    EXPECT_NEAR(joint.step(1.f, 60.f, frame), 60.f * frame * (0.5f * frame / 0.15f), 1e-4f)
        << "the first frame moves at the mean of rest and its new speed";
    for (int i = 1; i < 6; ++i)
        joint.step(1.f, 60.f, frame);
    EXPECT_NEAR(joint.drive(), 0.1f / 0.15f, 1e-4f);
    for (int i = 0; i < 3; ++i)
        joint.step(1.f, 60.f, frame);
    EXPECT_FLOAT_EQ(joint.drive(), 1.f);
    EXPECT_NEAR(joint.step(1.f, 60.f, frame), 1.f, 1e-4f) << "full speed: 60 a second";
    for (int i = 0; i < 9; ++i)
        joint.step(0.f, 60.f, frame);
    EXPECT_NEAR(joint.drive(), 0.f, 1e-5f);
    EXPECT_NEAR(joint.step(0.f, 60.f, frame), 0.f, 1e-5f);
}

TEST(HydraulicJoint, AFrozenFrameMovesNothingAndAJointAtItsEndStandsStill) {
    HydraulicJoint joint;
    for (int i = 0; i < 20; ++i)
        joint.step(1.f, 60.f, 1.f / 60.f);
    EXPECT_EQ(joint.step(1.f, 60.f, 0.f), 0.f);
    EXPECT_FLOAT_EQ(joint.drive(), 1.f) << "play frozen: the ram keeps its state";

    joint.stopAtEnds(10.f, -25.f, 25.f);
    EXPECT_FLOAT_EQ(joint.drive(), 1.f) << "inside its travel";
    joint.stopAtEnds(-25.f, -25.f, 25.f);
    EXPECT_FLOAT_EQ(joint.drive(), 1.f) << "moving away from the lower end";
    joint.stopAtEnds(25.f, -25.f, 25.f);
    EXPECT_EQ(joint.drive(), 0.f) << "pushed into its upper end";
    EXPECT_LT(joint.step(-1.f, 60.f, 1.f / 60.f), 0.f) << "a reversal starts from rest at once";
}

// Run into the end of its travel at full speed, a joint slows over its last stretch instead of
// stopping dead, the way a ram's cushion keeps the load in the bucket.
TEST(HydraulicJoint, AJointCushionsIntoTheEndOfItsTravel) {
    for (double frameTime : {1.0 / 60, 1.0 / 20}) {
        HydraulicJoint joint;
        const float dt = static_cast<float>(frameTime);
        float angle = 0.f;
        float arriving = 0.f;  // the speed it meets the end with, a share of full speed
        for (int i = 0; i < static_cast<int>(2.0 / frameTime); ++i) {
            const float step = joint.step(joint.cushioned(1.f, angle, -30.f, 30.f, 60.f), 60.f, dt);
            if (angle < 29.9f && angle + step >= 29.9f)
                arriving = joint.drive();
            angle = std::min(angle + step, 30.f);
            joint.stopAtEnds(angle, -30.f, 30.f);
        }
        EXPECT_GT(angle, 29.9f) << frameTime << " s frames: it gets there";
        EXPECT_LT(arriving, 0.5f) << frameTime << " s frames: and slows down first";
    }
}

}  // namespace
}  // namespace game
