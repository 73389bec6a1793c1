/*
 * Checks that choices in the settings panel reach the stored preferences and, depending on the
 * scene, the running game. A button click or slider change goes through the scene's event bindings
 * to ControlSettings, which stores the value. A picked scheme is passed on to the vehicle at once
 * in a level but not in the menu, while volume goes straight to both sound sources. The scene name
 * given to open selects between the two behaviours, and preferences have to be set before it.
 */
#include "game/frontend/ControlSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/ui/Button.h"
#include "game/core/SoundManager.h"
#include "game/storage/PrefKeys.h"
#include "tests/support/GameTest.h"

namespace {

using game::PrefKeys;

// The settings panel with its three scheme buttons (marker first), the menu's main panel and
// the vehicle's on-screen controls, in a scene of the given name.
std::string panelScene() {
    // Each button passes its index to SelectControl: 0 while the string is still empty, then 1 for
    // Tilt and 2 for Wheel. Reordering the names would break that numbering.
    std::string schemes;
    for (const char* name : {"Buttons", "Tilt", "Wheel"}) {
        schemes += std::string(R"({ "name": ")") + name + R"(", "components": [ { "type": "Image" },
            { "type": "Button", "onClick": [ { "target": "Settings", "component": "ControlSettings",
              "method": "SelectControl", "arg": )" +
                   std::to_string(schemes.empty() ? 0 : (std::string(name) == "Tilt" ? 1 : 2)) +
                   R"( } ] } ], "children": [ { "name": "Marker", "active": false } ] },)";
    }
    // Drops the comma after the last button, since the JSON below adds its own before the Volume
    // entry.
    schemes.pop_back();
    return R"({ "objects": [
        { "name": "Main", "active": false },
        { "name": "Drive", "components": [ { "type": "DrivingControls", "buttonControls": "Drive/B",
            "tiltControls": "Drive/T", "steeringWheelControls": "Drive/W" } ],
          "children": [ { "name": "B" }, { "name": "T" }, { "name": "W" } ] },
        { "name": "Settings", "components": [ { "type": "ControlSettings",
            "controls": ["Settings/Buttons", "Settings/Tilt", "Settings/Wheel"], "mainPanel": "Main",
            "refButtonsController": "Drive", "volumeSlider": "Settings/Volume" } ],
          "children": [ )" +
           schemes + R"(,
            { "name": "Volume", "components": [ { "type": "Slider", "onValueChanged": [
                { "target": "Settings", "component": "ControlSettings", "method": "OnVolumeSliderChanged" } ] } ] } ] },
        { "prefab": "prefabs/core/sound_manager" } ] })";
}

class ControlSettingsTest : public testing_support::GameTest {
  protected:
    // Audio is installed and both preferences are written before the scene loads, so its
    // components find them on their first frame. With Steering and Tilt at 1, neither reward
    // scheme is locked when a test picks it.
    void open(const std::string& sceneName) {
        engine::installAudio(engine(), true);
        PrefKeys::Steering.set(1);
        PrefKeys::Tilt.set(1);
        loadScene(sceneName, panelScene());
        runFrames(1);
    }
    // Clicks through the button's own bindings instead of calling the handler, so the target,
    // method and argument in the JSON are tested too. A click that is refused fails here.
    void press(const std::string& path) {
        ASSERT_TRUE(component<engine::Button>(path).click()) << path;
        runFrames(1);
    }
    int vehicleScheme() { return component<engine::DrivingControls>("Drive").scheme(); }
};

// The vehicle's scheme and its control groups follow the click without a reload, and the marker
// moves with it. Back closes the settings panel but must not open the menu's main panel, which
// starts inactive.
TEST_F(ControlSettingsTest, InALevelAPickedSchemeReachesTheVehicleAtOnceAndBackLeavesTheMenuAlone) {
    open("Gameplay");
    press("Settings/Wheel");
    EXPECT_EQ(PrefKeys::Controls.get(), 2);
    EXPECT_EQ(vehicleScheme(), engine::DrivingControls::SteeringWheel);
    EXPECT_TRUE(find("Drive/W").activeSelf());
    EXPECT_FALSE(find("Drive/B").activeSelf());
    EXPECT_TRUE(find("Settings/Wheel/Marker").activeSelf());
    EXPECT_FALSE(find("Settings/Buttons/Marker").activeSelf());
    // A second pick shows that the scheme can change again within the same level.
    press("Settings/Tilt");
    EXPECT_EQ(vehicleScheme(), engine::DrivingControls::Tilt);
    component<game::ControlSettings>("Settings").OnBtnBack();
    EXPECT_FALSE(find("Settings").activeSelf());
    EXPECT_FALSE(find("Main").activeSelf());
}

// The preference changes to 2 while the vehicle in the same scene stays on Buttons, which
// separates storing a choice from applying it.
TEST_F(ControlSettingsTest, InTheMenuAPickedSchemeWaitsForTheNextLevel) {
    open("MainMenu");
    press("Settings/Wheel");
    EXPECT_EQ(PrefKeys::Controls.get(), 2);
    EXPECT_EQ(vehicleScheme(), engine::DrivingControls::Buttons);
    component<game::ControlSettings>("Settings").OnBtnBack();
    EXPECT_TRUE(find("Main").activeSelf());
}

TEST_F(ControlSettingsTest, TheSliderSetsMusicAndEffectsTogetherAndStoresAtOnce) {
    // Set before the scene opens, because the slider takes its starting position from the stored
    // volume.
    PrefKeys::Volume.set(0.6f);
    open("MainMenu");
    auto& slider = component<engine::Slider>("Settings/Volume");
    EXPECT_FLOAT_EQ(slider.value(), 0.6f) << "the slider starts at the stored volume";
    // Setting the value fires onValueChanged, so the preference and both sources are checked with
    // no frame run in between.
    slider.setValue(0.25f);
    EXPECT_FLOAT_EQ(PrefKeys::Volume.get(), 0.25f);
    auto* sound = game::SoundManager::Instance.get();
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(sound->musicSource->volume, 0.25f);
    EXPECT_FLOAT_EQ(sound->soundSource->volume, 0.25f);
}

}  // namespace
