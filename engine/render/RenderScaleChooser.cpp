#include "engine/render/RenderScaleChooser.h"

#include <algorithm>
#include <iterator>

#include "engine/render/DisplaySettings.h"

namespace engine {

float RenderScaleChooser::scale() const {
    return static_cast<float>(DisplaySettings::kScales[step_]) / 100.f;
}

void RenderScaleChooser::frameDrawn(double seconds, int framesPerSecond) {
    const int last = static_cast<int>(std::size(DisplaySettings::kScales)) - 1;
    if (framesPerSecond <= 0 || (decided_ && step_ == last))
        return;
    if (++seen_ <= kSettleFrames)
        return;
    times_.push_back(seconds);
    if (static_cast<int>(times_.size()) < kMeasuredFrames)
        return;
    const double median = medianOfTimes();
    times_.clear();
    // Once decided, only a stretch that misses the whole frame time counts: the slack of the
    // budget share keeps a scale that is just fast enough from stepping down at every hiccup.
    const double allowed = (decided_ ? 1.0 : kBudgetShare) / framesPerSecond;
    if (median <= allowed) {
        decided_ = true;
        return;
    }
    if (step_ == last) {
        decided_ = true;
        return;
    }
    stepDown();
}

double RenderScaleChooser::medianOfTimes() {
    auto middle = times_.begin() + static_cast<std::ptrdiff_t>(times_.size() / 2);
    std::nth_element(times_.begin(), middle, times_.end());
    return *middle;
}

void RenderScaleChooser::stepDown() {
    ++step_;
    seen_ = 0;
    decided_ = false;
}

void RenderScaleChooser::restart() {
    *this = RenderScaleChooser{};
}

}  // namespace engine
