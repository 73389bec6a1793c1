/*
 * Edits the stored control preferences, with PrefKeys as the one source for what the panel shows.
 * Handlers write a preference first, then showChoices() or showValues() reads it back to redraw
 * the markers or the texts. The three slider handlers share storeSlider(), which the
 * settingSliders_ flag keeps from writing while start() positions the sliders. The
 * keys-and-gamepad page lies on top of this panel, and OnBtnBack() closes one layer at a time.
 */
#include "game/frontend/CustomControls.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/frontend/BindingList.h"
#include "game/frontend/MenuActions.h"
#include "game/storage/PrefKeys.h"

namespace game {
namespace {

// The chosen button's first child is its marker.
void markChoice(const std::vector<engine::Ref<engine::Image>>& buttons, int chosen) {
    // Each marker is set on or off, so the previous choice needs no separate clearing: with chosen
    // 1, the markers of buttons 0 and 2 go off. A number that matches no button turns them all
    // off.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        engine::Image* image = buttons[i].get();
        if (image && image->object().childCount() > 0)
            image->object().child(0)->setActive(static_cast<int>(i) == chosen);
    }
}

void setSlider(const engine::Ref<engine::Slider>& slider, float value) {
    if (engine::Slider* s = slider.get())
        s->setValue(value);
}

}  // namespace

void CustomControls::describe(engine::ClassBuilder<CustomControls>& c) {
    c.doc("My controls panel: pad size, left-handed pads, pad opacity, tilt settings.");
    c.field("sizeButtons", &CustomControls::sizeButtons, "Pad size buttons [small, medium, large]");
    c.field("handButtons", &CustomControls::handButtons, "Layout buttons [right, left]");
    c.field("opacitySlider", &CustomControls::opacitySlider, "Pad opacity 0.2..1");
    c.field("neutralZoneSlider", &CustomControls::neutralZoneSlider, "Tilt neutral zone, degrees");
    c.field("sensitivitySlider", &CustomControls::sensitivitySlider, "Tilt sensitivity multiplier");
    c.field("opacityText", &CustomControls::opacityText, "Shows the opacity");
    c.field("neutralZoneText", &CustomControls::neutralZoneText, "Shows the neutral zone");
    c.field("sensitivityText", &CustomControls::sensitivityText, "Shows the sensitivity");
    c.field("bindingsPage", &CustomControls::bindingsPage, "The keys and gamepad page");
    c.method("Open", &CustomControls::Open, "Show the panel");
    c.method("SelectPadSize", &CustomControls::SelectPadSize, "0 small, 1 medium, 2 large");
    c.method("SelectHand", &CustomControls::SelectHand, "0 right-handed, 1 left-handed");
    c.method("OnOpacityChanged", &CustomControls::OnOpacityChanged, "Bound to its slider");
    c.method("OnNeutralZoneChanged", &CustomControls::OnNeutralZoneChanged, "Bound to its slider");
    c.method("OnSensitivityChanged", &CustomControls::OnSensitivityChanged, "Bound to its slider");
    c.method("OnBtnBindings", &CustomControls::OnBtnBindings, "Open the keys and gamepad page");
    c.method("OnBtnBack", &CustomControls::OnBtnBack, "Close the page on top");
}

// The sliders are moved to the stored values without storing them back, so opening the panel
// writes nothing.
void CustomControls::start() {
    // Moving a slider can call its change handler. While the flag is up, storeSlider() skips the
    // write and only redraws the texts, so it has to cover all three calls.
    settingSliders_ = true;
    setSlider(opacitySlider, PrefKeys::PadOpacity.get());
    setSlider(neutralZoneSlider, PrefKeys::TiltNeutralZone.get());
    setSlider(sensitivitySlider, PrefKeys::TiltSensitivity.get());
    settingSliders_ = false;
    showChoices();
    showValues();
}

void CustomControls::Open() {
    SoundManager::Click();
    object().setActive(true);
    // The bindings page is closed on opening, so the panel comes up on its own page even if the
    // other was left showing.
    engine::setActive(bindingsPage, false);
    showChoices();
    showValues();
}

void CustomControls::update() {
    // The back key takes the same path as the on-screen back button, so one press closes the
    // bindings page or the panel, not both.
    if (!engine::Engine::current().input().backPressed())
        return;
    OnBtnBack();
}

void CustomControls::showChoices() {
    markChoice(sizeButtons, PrefKeys::PadSize.get());
    // Turns the stored flag into a button index: 0 marks the right-handed button, any other value
    // the left-handed one.
    markChoice(handButtons, PrefKeys::LeftHanded.get() != 0 ? 1 : 0);
}

void CustomControls::showValues() {
    // Opacity is stored as a fraction and shown as a whole percentage, rounded to the nearest:
    // 0.854 reads 85%, 0.856 reads 86%. The other two texts keep one decimal.
    setText(opacityText.get(), fmt::format("{}%", std::lround(PrefKeys::PadOpacity.get() * 100.f)));
    setText(neutralZoneText.get(), fmt::format("{:.1f}°", PrefKeys::TiltNeutralZone.get()));
    setText(sensitivityText.get(), fmt::format("{:.1f}×", PrefKeys::TiltSensitivity.get()));
}

void CustomControls::SelectPadSize(int size) {
    SoundManager::Click();
    // Only 0, 1 or 2 is ever stored from here; a button wired with 5 would store 2, and one with
    // -1 would store 0.
    PrefKeys::PadSize.set(std::clamp(size, 0, 2));
    showChoices();
}

void CustomControls::SelectHand(int leftHanded) {
    SoundManager::Click();
    PrefKeys::LeftHanded.set(leftHanded != 0 ? 1 : 0);
    showChoices();
}

// A slider the player moved: its value is stored at once (not while start() sets it).
void CustomControls::storeSlider(const engine::Ref<engine::Slider>& slider,
                                 const PrefKey<float>& key) {
    if (engine::Slider* s = slider.get(); s && !settingSliders_)
        key.set(s->value());
    // The texts are read from the preferences, not from the slider, so this has to come after the
    // value is stored.
    showValues();
}

void CustomControls::OnOpacityChanged() {
    storeSlider(opacitySlider, PrefKeys::PadOpacity);
}

void CustomControls::OnNeutralZoneChanged() {
    storeSlider(neutralZoneSlider, PrefKeys::TiltNeutralZone);
}

void CustomControls::OnSensitivityChanged() {
    storeSlider(sensitivitySlider, PrefKeys::TiltSensitivity);
}

void CustomControls::OnBtnBindings() {
    SoundManager::Click();
    // The panel itself stays active beneath the page, so its update() goes on handling the back
    // key.
    engine::setActive(bindingsPage, true);
}

// The keys page closes first, then the panel; the settings panel below stays.
void CustomControls::OnBtnBack() {
    SoundManager::Click();
    if (isShown(bindingsPage)) {
        // A capture still waiting for a key is ended before its page is hidden.
        if (auto* list = bindingsPage->getComponent<BindingList>())
            list->StopCapture();
        engine::setActive(bindingsPage, false);
        // Returning here keeps the panel open; the next press finds the page hidden and closes the
        // panel.
        return;
    }
    object().setActive(false);
}

}  // namespace game
