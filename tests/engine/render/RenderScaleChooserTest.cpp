#include <gtest/gtest.h>

#include "engine/render/DisplaySettings.h"
#include "engine/render/RenderScaleChooser.h"

using namespace engine;

namespace {

// Feeds one scale's worth of frames (settling and counted) of the given length.
void play(RenderScaleChooser& chooser, double seconds, int fps = 60) {
    for (int i = 0; i < RenderScaleChooser::kSettleFrames + RenderScaleChooser::kMeasuredFrames;
         ++i) {
        chooser.frameDrawn(seconds, fps);
    }
}

}  // namespace

TEST(RenderScaleChooser, StepsDownUntilAFrameFitsAndThenHolds) {
    struct Case {
        const char* what;
        std::vector<double> frameSeconds;  // per scale tried, from 100 %
        int fps;
        float chosen;
    } cases[] = {
        {"fast enough at full scale", {0.010}, 60, 1.f},
        {"fits at 75 %", {0.030, 0.014}, 60, 0.75f},
        {"slow everywhere ends at 50 %", {0.060, 0.050, 0.040}, 60, 0.5f},
        {"the battery cap of 30 gives twice the time", {0.030}, 30, 1.f},
    };
    for (const auto& c : cases) {
        RenderScaleChooser chooser;
        for (double seconds : c.frameSeconds) {
            EXPECT_FALSE(chooser.decided()) << c.what;
            play(chooser, seconds, c.fps);
        }
        EXPECT_TRUE(chooser.decided()) << c.what;
        EXPECT_FLOAT_EQ(chooser.scale(), c.chosen) << c.what;
        // Frames a little over the budget share, but within the frame time, keep the choice.
        play(chooser, 0.98 / c.fps, c.fps);
        EXPECT_FLOAT_EQ(chooser.scale(), c.chosen) << c.what;
    }
}

// A level heavier than its first seconds: a whole stretch of frames that miss the frame time
// steps down once more; the smaller scale is measured afresh, and the choice never steps up.
TEST(RenderScaleChooser, ASustainedSlowStretchLaterStepsDownAgainButNeverUp) {
    RenderScaleChooser chooser;
    play(chooser, 0.010);
    ASSERT_FLOAT_EQ(chooser.scale(), 1.f);
    for (int i = 0; i < RenderScaleChooser::kMeasuredFrames; ++i)
        chooser.frameDrawn(i % 10 == 0 ? 0.2 : 0.01, 60);  // spikes: no change
    EXPECT_FLOAT_EQ(chooser.scale(), 1.f);
    for (int i = 0; i < RenderScaleChooser::kMeasuredFrames; ++i)
        chooser.frameDrawn(0.025, 60);
    EXPECT_FLOAT_EQ(chooser.scale(), 0.75f);
    EXPECT_FALSE(chooser.decided());
    play(chooser, 0.012);
    EXPECT_TRUE(chooser.decided());
    play(chooser, 0.001);
    EXPECT_FLOAT_EQ(chooser.scale(), 0.75f);
    play(chooser, 1.0);
    play(chooser, 1.0);
    EXPECT_FLOAT_EQ(chooser.scale(), 0.5f);  // the smallest holds whatever comes
    play(chooser, 1.0);
    EXPECT_FLOAT_EQ(chooser.scale(), 0.5f);
}

TEST(RenderScaleChooser, SettlingFramesAndOddSpikesDoNotCount) {
    RenderScaleChooser chooser;
    // The first frames of a scale upload textures: slow, and not counted.
    for (int i = 0; i < RenderScaleChooser::kSettleFrames; ++i)
        chooser.frameDrawn(0.5, 60);
    // A spike in a few frames does not move the median.
    for (int i = 0; i < RenderScaleChooser::kMeasuredFrames; ++i)
        chooser.frameDrawn(i % 10 == 0 ? 0.2 : 0.01, 60);
    EXPECT_TRUE(chooser.decided());
    EXPECT_FLOAT_EQ(chooser.scale(), 1.f);
    chooser.restart();
    EXPECT_FALSE(chooser.decided());
}

TEST(DisplaySettings, ScalesAndTheBatteryCap) {
    DisplaySettings s;
    EXPECT_EQ(s.renderScalePercent(), DisplaySettings::kAutomatic);
    for (int percent : {100, 75, 50}) {
        s.setRenderScalePercent(percent);
        EXPECT_EQ(s.renderScalePercent(), percent);
    }
    s.setRenderScalePercent(60);  // not offered: automatic
    EXPECT_EQ(s.renderScalePercent(), DisplaySettings::kAutomatic);

    EXPECT_EQ(s.frameCap(60), 60);
    s.setBatteryMode(true);
    EXPECT_EQ(s.frameCap(60), 30);
    EXPECT_EQ(s.frameCap(0), 30);  // uncapped windows are held to 30 too
    EXPECT_EQ(s.frameCap(20), 20);

    EXPECT_EQ(DisplaySettings::parsePercent("auto"), DisplaySettings::kAutomatic);
    EXPECT_EQ(DisplaySettings::parsePercent("75"), 75);
    EXPECT_EQ(DisplaySettings::parsePercent("80"), -1);
}
