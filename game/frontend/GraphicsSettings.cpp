/*
 * Lets the player pick the 3D render scale and the battery mode, and keeps both across runs. The
 * engine's display settings hold the live state: handlers change them first, store the result in
 * PrefKeys, and showChoices() redraws from them. applyStoredSettings() goes the other way, from
 * the store to the display, and needs no panel, so setUpFrontend() can call it at startup.
 */
#include "game/frontend/GraphicsSettings.h"

#include <iterator>

#include "engine/platform/Engine.h"
#include "engine/render/DisplaySettings.h"
#include "game/core/SoundManager.h"
#include "game/storage/PrefKeys.h"

namespace game {
namespace {

// The options in the panel's order: automatic first, then the fixed scales.
constexpr int kOptionPercents[] = {engine::DisplaySettings::kAutomatic, 100, 75, 50};

engine::DisplaySettings& display() {
    return engine::displaySettings(engine::Engine::current());
}

}  // namespace

void GraphicsSettings::describe(engine::ClassBuilder<GraphicsSettings>& c) {
    c.doc(
        "Settings panel: 3D render scale (automatic, 100, 75, 50 %) and the 30 fps battery "
        "mode.");
    c.field("scaleOptions", &GraphicsSettings::scaleOptions,
            "Buttons [automatic, 100, 75, 50]; first child is the marker");
    c.field("batteryLabel", &GraphicsSettings::batteryLabel, "Shows whether battery mode is on");
    c.field("batteryOnText", &GraphicsSettings::batteryOnText, "Label text with battery mode on");
    c.field("batteryOffText", &GraphicsSettings::batteryOffText, "Label text with it off");
    c.field("settingsPanel", &GraphicsSettings::settingsPanel, "Panel shown again on back");
    c.method("OnBtnOpen", &GraphicsSettings::OnBtnOpen, "Show this panel over the settings");
    c.method("SelectRenderScale", &GraphicsSettings::SelectRenderScale,
             "0 automatic, or 100, 75, 50 per cent");
    c.method("ToggleBatteryMode", &GraphicsSettings::ToggleBatteryMode);
    c.method("OnBtnBack", &GraphicsSettings::OnBtnBack);
}

// The engine is passed in rather than taken from display(), which looks up the current one.
void GraphicsSettings::applyStoredSettings(engine::Engine& engine) {
    auto& settings = engine::displaySettings(engine);
    settings.setRenderScalePercent(PrefKeys::RenderScale.get());
    settings.setBatteryMode(PrefKeys::BatteryMode.get() != 0);
}

void GraphicsSettings::onEnable() {
    // Redrawn each time the panel is enabled, so the markers and the label show the live settings
    // even if they changed while it was hidden.
    showChoices();
}

void GraphicsSettings::OnBtnOpen() {
    SoundManager::Click();
    engine::setActive(settingsPanel, false);
    object().setActive(true);
}

void GraphicsSettings::SelectRenderScale(int percent) {
    SoundManager::Click();
    display().setRenderScalePercent(percent);
    // What the display took: an unknown number reads as automatic, and is stored so.
    PrefKeys::RenderScale.set(display().renderScalePercent());
    showChoices();
}

void GraphicsSettings::ToggleBatteryMode() {
    SoundManager::Click();
    // The new state is the opposite of what the display has now, not of what is stored, so the two
    // agree again after each press.
    const bool on = !display().batteryMode();
    display().setBatteryMode(on);
    PrefKeys::BatteryMode.set(on ? 1 : 0);
    showChoices();
}

void GraphicsSettings::OnBtnBack() {
    SoundManager::Click();
    // The reverse of OnBtnOpen(): this panel goes first, then the settings panel returns, so the
    // two are not shown together.
    object().setActive(false);
    engine::setActive(settingsPanel, true);
}

void GraphicsSettings::showChoices() {
    const int chosen = display().renderScalePercent();
    // Buttons and percentages are paired by position, so both lists must keep the same order, and
    // the loop ends with the shorter one. With 75 chosen, the marker of button 2 goes on and the
    // others go off.
    for (std::size_t i = 0; i < scaleOptions.size() && i < std::size(kOptionPercents); ++i) {
        engine::SceneObject* option = scaleOptions[i].get();
        if (option && option->childCount() > 0)
            option->child(0)->setActive(kOptionPercents[i] == chosen);
    }
    if (batteryLabel)
        batteryLabel->text = display().batteryMode() ? batteryOnText : batteryOffText;
}

}  // namespace game
