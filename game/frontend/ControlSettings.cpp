/*
 * Puts the player's stored choices on the settings panel and stores each change as it is made: the
 * control scheme, the two scheme unlocks and the volume. start() brings the stored values to the
 * screen and the handlers write back to PrefKeys, so a later start shows the same state.
 * LockControls() works out which schemes can be pressed from the unlock flags, and both reward
 * callbacks run it again after setting their flag. A scheme chosen in the Gameplay scene also goes
 * straight to the vehicle's on-screen controls.
 */
#include "game/frontend/ControlSettings.h"

#include "engine/platform/Engine.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManagerWrapper.h"
#include "game/frontend/MenuActions.h"
#include "game/storage/PrefKeys.h"

namespace game {
namespace {

// A scheme number is both the index into controls and the value stored in PrefKeys::Controls.
// Scheme 0, the buttons, is never locked, so LockControls() has no case for it.
constexpr int kTilt = 1;
constexpr int kSteeringWheel = 2;

void showFirstChild(engine::SceneObject* object, bool shown) {
    if (object && object->childCount() > 0)
        object->child(0)->setActive(shown);
}

}  // namespace

void ControlSettings::describe(engine::ClassBuilder<ControlSettings>& c) {
    c.doc("Settings panel: control scheme (buttons, tilt, steering wheel) and volume.");
    c.field("controls", &ControlSettings::controls,
            "Scheme buttons [0 buttons, 1 tilt, 2 wheel]; first child is the marker");
    c.field("activeSprite", &ControlSettings::activeSprite, "Not used by the panel");
    c.field("unActiveSprite", &ControlSettings::unActiveSprite, "Not used by the panel");
    c.field("mainPanel", &ControlSettings::mainPanel, "Menu panel shown again on back");
    c.field("steeringVideoBTN", &ControlSettings::steeringVideoBTN, "Unlock the wheel by video");
    c.field("tiltVideoBTN", &ControlSettings::tiltVideoBTN, "Unlock tilt by video");
    c.field("steeringVideoText", &ControlSettings::steeringVideoText, "Caption of the wheel video");
    c.field("tiltVideoText", &ControlSettings::tiltVideoText, "Caption of the tilt video");
    c.field("refButtonsController", &ControlSettings::refButtonsController,
            "The vehicle's on-screen controls (Gameplay only)");
    c.field("ShowSteeringVideoBtn", &ControlSettings::ShowSteeringVideoBtn,
            "Not used by the panel");
    c.field("ShowTiltVideoBtn", &ControlSettings::ShowTiltVideoBtn, "Not used by the panel");
    c.field("noVideoAdsAvailablePanel", &ControlSettings::noVideoAdsAvailablePanel,
            "Not used by the panel");
    c.field("volumeSlider", &ControlSettings::volumeSlider, "Volume slider 0..1");
    c.method("OnVolumeSliderChanged", &ControlSettings::OnVolumeSliderChanged,
             "Bound to the slider: its value goes to ControlVolume");
    c.method("LockControls", &ControlSettings::LockControls);
    c.method("SelectControl", &ControlSettings::SelectControl, "Choose scheme 0, 1 or 2");
    c.method("ControlVolume", &ControlSettings::ControlVolume, "Music and effects volume 0..1");
    c.method("OnBtnBack", &ControlSettings::OnBtnBack);
    c.method("UnlockSteering", &ControlSettings::UnlockSteering);
    c.method("UnlockTilt", &ControlSettings::UnlockTilt);
}

void ControlSettings::awake() {
    // With two panels alive, _instance points to the one that woke last.
    _instance = this;
}

void ControlSettings::onDestroy() {
    // A later panel may have taken over _instance, so this one clears it only while it still
    // points here.
    if (_instance.get() == this)
        _instance.reset();
}

void ControlSettings::start() {
    currentControl = PrefKeys::Controls.get();
    // Only the stored scheme's marker is switched on. The others stay as the scene has them, so
    // they have to start hidden.
    showFirstChild(marker(currentControl), true);
    // On a first run no volume is stored yet, so full volume is written before the lines below
    // read it.
    if (!PrefKeys::Volume.exists())
        PrefKeys::Volume.set(1.f);
    ControlVolume(PrefKeys::Volume.get());
    if (engine::Slider* slider = volumeSlider.get())
        slider->setValue(PrefKeys::Volume.get());
    LockControls();
}

void ControlSettings::OnVolumeSliderChanged() {
    if (engine::Slider* slider = volumeSlider.get())
        ControlVolume(slider->value());
}

engine::SceneObject* ControlSettings::marker(int scheme) const {
    // The stored number is used as an index. One outside the list, such as 3 with three buttons,
    // gives null, and showFirstChild() and setSchemeOpen() then do nothing.
    if (scheme < 0 || scheme >= static_cast<int>(controls.size()))
        return nullptr;
    engine::Image* image = controls[static_cast<std::size_t>(scheme)].get();
    return image ? &image->object() : nullptr;
}

void ControlSettings::setSchemeOpen(int scheme, bool open) {
    if (engine::SceneObject* o = marker(scheme)) {
        if (auto* button = o->getComponent<engine::Button>())
            button->interactable = open;
    }
}

// Works from the stored flags alone, so it can run at start and again after each unlock. With
// Steering 1 and Tilt 0, the wheel can be pressed and its video button is hidden, while tilt
// cannot be pressed and its video button shows. The captions are only ever hidden here, not shown
// again.
void ControlSettings::LockControls() {
    const bool steering = PrefKeys::Steering.get(0) != 0;
    setSchemeOpen(kSteeringWheel, steering);
    engine::setActive(steeringVideoBTN, !steering);
    if (steering)
        engine::setActive(steeringVideoText, false);

    const bool tilt = PrefKeys::Tilt.get(0) != 0;
    setSchemeOpen(kTilt, tilt);
    engine::setActive(tiltVideoBTN, !tilt);
    if (tilt)
        engine::setActive(tiltVideoText, false);
}

// The old marker is found from the stored scheme and the new one from the pressed button, so
// the pressed button must be the scheme image's own object.
void ControlSettings::SelectControl(int control) {
    SoundManager::Click();
    currentControl = PrefKeys::Controls.get();
    // The old marker goes off before the new one comes on, so pressing the scheme already chosen
    // leaves its marker lit.
    showFirstChild(marker(currentControl), false);
    PrefKeys::Controls.set(control);
    showFirstChild(engine::Button::selected(), true);
    if (engine::scenes().activeSceneName() != "Gameplay")
        return;
    if (engine::DrivingControls* drive = refButtonsController.get())
        drive->ChangeScheme(PrefKeys::Controls.get());
}

void ControlSettings::ControlVolume(float volume) {
    // The sound manager or either of its sources may be absent. The volume is stored all the same,
    // and start() applies it the next time.
    if (SoundManager* sound = SoundManager::Instance.get()) {
        if (engine::AudioSource* music = sound->musicSource.get())
            music->volume = volume;
        if (engine::AudioSource* effects = sound->soundSource.get())
            effects->volume = volume;
    }
    PrefKeys::Volume.set(volume);
}

void ControlSettings::OnBtnBack() {
    SoundManager::Click();
    object().setActive(false);
    if (engine::scenes().activeSceneName() == "MainMenu")
        engine::setActive(mainPanel, true);
}

void ControlSettings::UnlockSteering() {
    auto* ads = AdsManagerWrapper::Instance.get();
    if (!ads)
        return;
    engine::Ref<ControlSettings> self(this);
    // The callback holds a Ref and tests it before use instead of relying on this, so the unlock
    // is stored even if the panel has gone by then. The next panel to start picks the flag up in
    // LockControls().
    ads->ShowRewardedInterStitialHandler([self] {
        PrefKeys::Steering.set(1);
        if (self)
            self->LockControls();
    });
}

void ControlSettings::UnlockTilt() {
    auto* ads = AdsManagerWrapper::Instance.get();
    if (!ads)
        return;
    engine::Ref<ControlSettings> self(this);
    ads->ShowRewardedInterStitialHandler([self] {
        PrefKeys::Tilt.set(1);
        if (self)
            self->LockControls();
    });
}

}  // namespace game
