#include "engine/render/RenderScaleChooser.h"

#include <algorithm>
#include <iterator>

#include "engine/render/DisplaySettings.h"

namespace engine {

float RenderScaleChooser::scale() const {
    return static_cast<float>(DisplaySettings::kScales[step_]) / 100.f;
}

void RenderScaleChooser::frameDrawn(double seconds, int framesPerSecond) {
    if (decided_ || framesPerSecond <= 0)
        return;
    if (++seen_ <= kSettleFrames)
        return;
    times_.push_back(seconds);
    if (static_cast<int>(times_.size()) < kMeasuredFrames)
        return;
    auto middle = times_.begin() + static_cast<std::ptrdiff_t>(times_.size() / 2);
    std::nth_element(times_.begin(), middle, times_.end());
    const bool fits = *middle <= kBudgetShare / framesPerSecond;
    const int last = static_cast<int>(std::size(DisplaySettings::kScales)) - 1;
    if (fits || step_ == last) {
        decided_ = true;
        return;
    }
    ++step_;
    seen_ = 0;
    times_.clear();
}

void RenderScaleChooser::restart() {
    *this = RenderScaleChooser{};
}

}  // namespace engine
