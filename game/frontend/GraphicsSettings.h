#pragma once

#include <string>
#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/TextLabel.h"

namespace engine {
class Engine;
}

namespace game {

// The graphics panel of the settings: how sharp the 3D scene is drawn (automatic, 100 %, 75 %,
// 50 %; the screens stay sharp) and the battery mode that holds the game at 30 frames a second.
// Both are stored ("RenderScale", "BatteryMode") and take effect at once.
class GraphicsSettings : public engine::Component {
  public:
    // [automatic, 100 %, 75 %, 50 %]; the first child of each is its "selected" marker.
    std::vector<engine::Ref<engine::SceneObject>> scaleOptions;
    engine::Ref<engine::TextLabel> batteryLabel;
    std::string batteryOnText = "ON";
    std::string batteryOffText = "OFF";
    engine::Ref<engine::SceneObject> settingsPanel;

    void onEnable() override;

    void OnBtnOpen();
    void SelectRenderScale(int percent);
    void ToggleBatteryMode();
    void OnBtnBack();

    // What the player stored, handed to the display at start-up.
    static void applyStoredSettings(engine::Engine& engine);

    static void describe(engine::ClassBuilder<GraphicsSettings>& c);

  private:
    void showChoices();
};

}  // namespace game
