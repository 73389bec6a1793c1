#pragma once

#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/storage/PrefKey.h"

namespace game {

// The main menu's "my controls" panel, over the settings panel: the on-screen pads' size, a
// left-handed layout and their opacity, and tilt steering's neutral zone and sensitivity, each
// stored the moment it changes (the pad choices take effect at the next level, PadLayout); the
// keys-and-gamepad page opens from here. The back key closes the page on top.
class CustomControls : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Image>> sizeButtons;  // [small, medium, large]; child 0 marks
    std::vector<engine::Ref<engine::Image>> handButtons;  // [right-handed, left-handed]
    engine::Ref<engine::Slider> opacitySlider;
    engine::Ref<engine::Slider> neutralZoneSlider;  // degrees
    engine::Ref<engine::Slider> sensitivitySlider;
    engine::Ref<engine::TextLabel> opacityText;
    engine::Ref<engine::TextLabel> neutralZoneText;
    engine::Ref<engine::TextLabel> sensitivityText;
    engine::Ref<engine::SceneObject> bindingsPage;

    void start() override;
    void update() override;

    void Open();
    void SelectPadSize(int size);
    void SelectHand(int leftHanded);
    void OnOpacityChanged();
    void OnNeutralZoneChanged();
    void OnSensitivityChanged();
    void OnBtnBindings();
    void OnBtnBack();

    static void describe(engine::ClassBuilder<CustomControls>& c);

  private:
    void showChoices();
    void showValues();
    void storeSlider(const engine::Ref<engine::Slider>& slider, const PrefKey<float>& key);

    bool settingSliders_ = false;
};

}  // namespace game
