/*
 * Shows which modes can be chosen, stores unlocks and passes the chosen mode on to level
 * selection. The NightMode and RainMode preferences decide what is open: LockModes sets the mode
 * and video buttons from them when the screen is enabled and after each unlock. Unlocking
 * therefore runs from a video request to the grant, then to the preference, then to LockModes. The
 * choice itself is kept in GameConstants::gameplayModeID, set before the next screen is shown.
 */
#include "game/frontend/ModeSelection.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManagerWrapper.h"
#include "game/core/GameConstants.h"
#include "game/frontend/MenuActions.h"
#include "game/storage/PrefKeys.h"

namespace game {

void ModeSelection::describe(engine::ClassBuilder<ModeSelection>& c) {
    c.doc("Mode selection: day, night and rain; night and rain unlock by rewarded video.");
    c.field("modes", &ModeSelection::modes, "Lockable mode buttons [0 night, 1 rain]");
    c.field("mainMenuScreen", &ModeSelection::mainMenuScreen, "The main menu");
    c.field("levelSelectionScren", &ModeSelection::levelSelectionScren, "Level selection");
    c.field("nightVideoBTN", &ModeSelection::nightVideoBTN, "Unlock night by video");
    c.field("rainVideoBTN", &ModeSelection::rainVideoBTN, "Unlock rain by video");
    c.field("videoNotAvailable", &ModeSelection::videoNotAvailable, "Video-not-available dialog");
    c.field("backBTN", &ModeSelection::backBTN, "The screen's back button");
    c.field("showNightVideoBtn", &ModeSelection::showNightVideoBtn, "Not used by the screen");
    c.field("showRainVideoBtn", &ModeSelection::showRainVideoBtn, "Not used by the screen");
    c.method("LockModes", &ModeSelection::LockModes);
    c.method("SelectMode", &ModeSelection::SelectMode, "0 day, 1 night, 2 rain");
    c.method("LoadMainMenu", &ModeSelection::LoadMainMenu);
    c.method("ShowNightVideo", &ModeSelection::ShowNightVideo);
    c.method("UnlockNightMode", &ModeSelection::UnlockNightMode);
    c.method("ShowRainVideo", &ModeSelection::ShowRainVideo);
    c.method("UnlockRainMode", &ModeSelection::UnlockRainMode);
    c.method("HideVideoNotAvailableDialog", &ModeSelection::HideVideoNotAvailableDialog);
    c.method("ShowRewardedVideo", &ModeSelection::ShowRewardedVideo);
}

void ModeSelection::awake() {
    _instance = this;
}

void ModeSelection::onDestroy() {
    if (_instance.get() == this)
        _instance.reset();
}

void ModeSelection::onEnable() {
    LockModes();
}

void ModeSelection::setModeOpen(std::size_t index, bool open) {
    // The list is filled from outside, so a short list or an empty slot is passed over rather than
    // read.
    if (index >= modes.size() || !modes[index])
        return;
    if (auto* button = modes[index]->object().getComponent<engine::Button>())
        button->interactable = open;
}

// Works in both directions despite its name: a mode with a non-zero preference gets a pressable
// button and loses its video button, and a zero does the reverse. Position 0 is night and 1 is
// rain, one less than the ids SelectMode takes.
void ModeSelection::LockModes() {
    const bool night = PrefKeys::NightMode.get(0) != 0;
    setModeOpen(0, night);
    engine::setActive(nightVideoBTN, !night);
    if (!night)
        engine::Log::info("**** night mode locked ****");

    const bool rain = PrefKeys::RainMode.get(0) != 0;
    setModeOpen(1, rain);
    engine::setActive(rainVideoBTN, !rain);
    if (!rain)
        engine::Log::info("**** rain mode lockded ****");
}

// A locked mode cannot be chosen only because its button cannot be pressed.
void ModeSelection::SelectMode(int modeID) {
    SoundManager::Click();
    GameConstants::gameplayModeID = modeID;
    engine::setActive(levelSelectionScren, true);
    object().setActive(false);
}

void ModeSelection::LoadMainMenu() {
    SoundManager::Click();
    engine::setActive(mainMenuScreen, true);
    object().setActive(false);
}

void ModeSelection::ShowNightVideo() {
    auto* ads = AdsManagerWrapper::Instance.get();
    if (!ads)
        return;
    // Nothing is unlocked at this point; UnlockNightMode is handed over as the grant to run for
    // the reward. Without an ads object the press has no effect.
    ads->ShowRewardedInterStitialHandler(
        AdsManagerWrapper::grantTo(*this, &ModeSelection::UnlockNightMode));
}

void ModeSelection::UnlockNightMode() {
    // Stored first because LockModes reads the preference back; the other way round the button
    // would stay closed until the screen is next enabled.
    PrefKeys::NightMode.set(1);
    LockModes();
}

void ModeSelection::ShowRainVideo() {
    auto* ads = AdsManagerWrapper::Instance.get();
    if (!ads)
        return;
    ads->ShowRewardedInterStitialHandler(
        AdsManagerWrapper::grantTo(*this, &ModeSelection::UnlockRainMode));
}

void ModeSelection::UnlockRainMode() {
    PrefKeys::RainMode.set(1);
    LockModes();
}

void ModeSelection::HideVideoNotAvailableDialog() {
    SoundManager::Click();
    engine::setActive(videoNotAvailable, false);
    engine::setActive(backBTN, true);
}

}  // namespace game
