#pragma once

#include <functional>

namespace game {

// What the rewarded grants ask of the front-end screens (main menu, mode selection, control
// settings). The rewards live below the front end, so the front end fills these in when its
// classes register; a hook left empty does nothing, the way a grant does outside the menu scene.
// Each hook looks up the screen's current `_instance` itself, so nothing here outlives a scene.
struct MenuRewardHooks {
    MenuRewardHooks() = delete;

    // Main menu: hide the offer dialog of a reward type (1 steering ... 5 unlimited petrol) and
    // show the main panel again.
    static inline std::function<void(int rewardType)> closeOfferAndShowMainPanel;
    // Control settings: request the advert that unlocks the steering wheel / tilt.
    static inline std::function<void()> unlockSteering;
    static inline std::function<void()> unlockTilt;
    // Mode selection: unlock night / rain mode.
    static inline std::function<void()> unlockNightMode;
    static inline std::function<void()> unlockRainMode;

    static void call(const std::function<void()>& hook) {
        if (hook)
            hook();
    }
    static void closeOffer(int rewardType) {
        if (closeOfferAndShowMainPanel)
            closeOfferAndShowMainPanel(rewardType);
    }
};

}  // namespace game
