#pragma once

#include <vector>

namespace engine {

// The automatic render scale: watches how long the first frames of play take to draw and steps
// the 3D scene's resolution down (100 %, 75 %, 50 %) until a frame fits the frame rate aimed
// at. Each scale gets a few frames to settle (new buffers, textures on their first draw) before
// its frames count; once a scale is fast enough, or the smallest is reached, the choice holds.
// It keeps watching: a level that turns out heavier than its first seconds (a busier part of
// the park, the whole site in view) steps down again when a whole stretch of frames misses the
// frame time itself; odd spikes do not, and it never steps back up, so the picture does not
// pump between sizes.
class RenderScaleChooser {
  public:
    static constexpr int kSettleFrames = 30;
    static constexpr int kMeasuredFrames = 90;
    // A frame may use this share of its budget: what is left is for the swap and the odd spike.
    static constexpr double kBudgetShare = 0.9;

    float scale() const;
    // A scale has been found that fits (it may still step down later).
    bool decided() const { return decided_; }

    // One frame that drew the 3D scene took `seconds` (drawing and showing, not the wait of the
    // frame cap), aiming at `framesPerSecond`.
    void frameDrawn(double seconds, int framesPerSecond);
    // The player picked a scale by hand, or went back to the automatic one: start over.
    void restart();

  private:
    int step_ = 0;  // index into DisplaySettings::kScales
    int seen_ = 0;
    std::vector<double> times_;
    bool decided_ = false;

    double medianOfTimes();
    void stepDown();
};

}  // namespace engine
