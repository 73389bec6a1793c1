/*
 * Advances the game clocks once a frame and works out how many fixed physics steps that frame
 * owes, carrying the unspent remainder over to the next one.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void Time::setTimeScale(float scale) {
    timeScale_ = std::max(0.f, scale);
}

int Time::beginFrame(double unscaledSeconds) {
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(unscaledSeconds);
    realtime_ += unscaledSeconds;
    const double scaled =
        std::min(unscaledSeconds, static_cast<double>(maximumDeltaTime_)) * timeScale_;
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    fixedAccumulator_ += scaled;
    int steps = 0;
    while (fixedAccumulator_ + 1e-9 >= fixedDeltaTime_ && steps < maxFixedSteps_) {
        fixedAccumulator_ -= fixedDeltaTime_;
        ++steps;
    }
    // At the step cap, at most one step of backlog is kept and the rest is dropped.
    if (steps == maxFixedSteps_)
        fixedAccumulator_ = std::min(fixedAccumulator_, 1.0 * fixedDeltaTime_);
    return steps;
}

}  // namespace engine
