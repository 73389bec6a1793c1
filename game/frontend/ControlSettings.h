#pragma once

#include <memory>
#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/DrivingControls.h"

namespace game {

// The settings panel, in the menu and inside a level: the control scheme (buttons, tilt, steering
// wheel; the last two unlocked by a rewarded video each) and the volume of music and effects.
class ControlSettings : public engine::Component {
  public:
    static inline engine::Ref<ControlSettings> _instance;

    std::vector<engine::Ref<engine::Image>> controls;  // [scheme]; first child is the marker
    std::shared_ptr<engine::Texture> activeSprite;
    std::shared_ptr<engine::Texture> unActiveSprite;
    engine::Ref<engine::SceneObject> mainPanel;
    engine::Ref<engine::SceneObject> steeringVideoBTN;
    engine::Ref<engine::SceneObject> tiltVideoBTN;
    engine::Ref<engine::SceneObject> steeringVideoText;
    engine::Ref<engine::SceneObject> tiltVideoText;
    engine::Ref<engine::DrivingControls> refButtonsController;
    engine::Ref<engine::SceneObject> ShowSteeringVideoBtn;
    engine::Ref<engine::SceneObject> ShowTiltVideoBtn;
    engine::Ref<engine::SceneObject> noVideoAdsAvailablePanel;
    // The volume slider: it starts at the stored volume and hands each change to ControlVolume.
    engine::Ref<engine::Slider> volumeSlider;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void LockControls();
    void SelectControl(int control);
    void ControlVolume(float volume);
    void OnVolumeSliderChanged();
    void OnBtnBack();
    void UnlockSteering();
    void UnlockTilt();

    static void describe(engine::ClassBuilder<ControlSettings>& c);

  private:
    engine::SceneObject* marker(int scheme) const;
    void setSchemeOpen(int scheme, bool open);

    int currentControl = 0;
};

}  // namespace game
