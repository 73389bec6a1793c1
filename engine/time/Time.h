#pragma once

#include <cstdint>

namespace engine {

// The clocks of a run. Game code reads time only from here (or the local-date service), never
// from the wall clock, so a headless run is the same every time.
class Time {
  public:
    // Scaled duration of the current frame; inside a physics step, the fixed step.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);

    // Scaled game time since start, and real time since start.
    double time() const { return time_; }
    double realtimeSinceStartup() const { return realtime_; }
    std::uint64_t frameCount() const { return frameCount_; }

    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float step) { fixedDeltaTime_ = step; }
    // A slow frame counts as at most this long in scaled time, so physics never snowballs.
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    int maxFixedStepsPerFrame() const { return maxFixedSteps_; }

    // Engine side: advance to the next frame; the number of fixed steps due in it.
    int beginFrame(double unscaledSeconds);
    void setInFixedStep(bool inStep) { inFixedStep_ = inStep; }

  private:
    float deltaTime_ = 0.f;
    float unscaledDeltaTime_ = 0.f;
    float timeScale_ = 1.f;
    double time_ = 0.0;
    double realtime_ = 0.0;
    std::uint64_t frameCount_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.f / 3.f;
    int maxFixedSteps_ = 8;
    double fixedAccumulator_ = 0.0;
    bool inFixedStep_ = false;
};

}  // namespace engine
