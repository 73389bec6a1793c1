/*
 * Assigns five hooks that forward a granted reward to the menu screen concerned. They hold no
 * screen themselves, so they stay usable when a scene and its screens are replaced.
 */
#include "game/frontend/MenuRewardWiring.h"

#include "game/frontend/ControlSettings.h"
#include "game/frontend/MainMenuController.h"
#include "game/frontend/ModeSelection.h"
#include "game/rewards/MenuRewardHooks.h"

namespace game {

void wireMenuRewardHooks() {
    // The reward type is passed through, and CloseOffer turns it into a dialog; with no menu
    // loaded the call does nothing.
    MenuRewardHooks::closeOfferAndShowMainPanel = [](int rewardType) {
        if (MainMenuController* menu = MainMenuController::_instance.get())
            menu->CloseOffer(rewardType);
    };
    MenuRewardHooks::unlockSteering = [] {
        if (ControlSettings* settings = ControlSettings::_instance.get())
            settings->UnlockSteering();
    };
    MenuRewardHooks::unlockTilt = [] {
        if (ControlSettings* settings = ControlSettings::_instance.get())
            settings->UnlockTilt();
    };
    MenuRewardHooks::unlockNightMode = [] {
        if (ModeSelection* modes = ModeSelection::_instance.get())
            modes->UnlockNightMode();
    };
    MenuRewardHooks::unlockRainMode = [] {
        if (ModeSelection* modes = ModeSelection::_instance.get())
            modes->UnlockRainMode();
    };
}

}  // namespace game
