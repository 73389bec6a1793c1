#pragma once

#include <string_view>

namespace engine {

class Engine;

// How the player wants the game drawn, as the settings screen leaves it: the share of the
// screen's resolution the 3D scene is drawn at (the interface is always drawn at full
// resolution) and the battery mode, which holds the frame rate at 30. The window reads it every
// frame; headless runs keep it too, so the settings screen behaves the same there.
class DisplaySettings {
  public:
    // 0 lets the window choose from the frame times of the first seconds of play.
    static constexpr int kAutomatic = 0;
    static constexpr int kScales[] = {100, 75, 50};
    static constexpr int kBatteryFrameRate = 30;

    // 0 (automatic), 100, 75 or 50; anything else reads as automatic.
    int renderScalePercent() const { return renderScalePercent_; }
    void setRenderScalePercent(int percent);
    bool batteryMode() const { return batteryMode_; }
    void setBatteryMode(bool on) { batteryMode_ = on; }

    // Frames a second at most for a window whose own cap is `windowCap` (0: none).
    int frameCap(int windowCap) const;

    // 100, 75, 50 or 0 from "100", "75", "50" or "auto"; -1 for anything else.
    static int parsePercent(std::string_view text);

  private:
    int renderScalePercent_ = kAutomatic;
    bool batteryMode_ = false;
};

// The run's display settings, made on first use.
DisplaySettings& displaySettings(Engine& engine);

}  // namespace engine
