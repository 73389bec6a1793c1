/*
 * Holds the player's render scale and battery mode, and turns them into a valid percentage and a
 * frame cap. One object serves each Engine: displaySettings() stores it there as a service on
 * first use, and later calls return the same one.
 */
#include "engine/render/DisplaySettings.h"

#include <algorithm>
#include <memory>

#include "engine/platform/Engine.h"

namespace engine {

void DisplaySettings::setRenderScalePercent(int percent) {
    const bool known =
        std::find(std::begin(kScales), std::end(kScales), percent) != std::end(kScales);
    renderScalePercent_ = known ? percent : kAutomatic;
}

int DisplaySettings::frameCap(int windowCap) const {
    if (!batteryMode_)
        return windowCap;
    // Zero means no cap and would win a plain min, so it is handled apart: 60 becomes 30, 20 stays
    // 20 and 0 becomes 30.
    return windowCap > 0 ? std::min(windowCap, kBatteryFrameRate) : kBatteryFrameRate;
}

int DisplaySettings::parsePercent(std::string_view text) {
    if (text == "auto")
        return kAutomatic;
    for (int scale : kScales) {
        if (text == std::to_string(scale))
            return scale;
    }
    return -1;
}

DisplaySettings& displaySettings(Engine& engine) {
    if (auto* settings = engine.service<DisplaySettings>())
        return *settings;
    auto settings = std::make_shared<DisplaySettings>();
    engine.setService<DisplaySettings>(settings);
    return *settings;
}

}  // namespace engine
