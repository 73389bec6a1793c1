#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"
#include "game/storage/PrefKey.h"

namespace game {

// Everything the game remembers between runs. A key is named here once and read and written only
// through its accessor, so a misspelt key cannot quietly start a second value.
struct PrefKeys {
    // The level to be played, 1-10; set before "Gameplay" loads.
    static constexpr PrefKey<int> LevelNo{"LevelNo"};
    // The highest unlocked level, 1-10.
    static constexpr PrefKey<int> LevelOpened{"LevelOpened"};
    // The menu reward buttons offer the next level as if level 1 were open on a fresh install.
    static constexpr int LevelOpenedRewardButtonDefault = 1;
    // 0 on-screen buttons, 1 tilt, 2 steering wheel.
    static constexpr PrefKey<int> Controls{"Controls"};
    // Music and effects volume, 0-1; the control settings write 1 before anything reads it.
    static constexpr PrefKey<float> Volume{"Volume"};
    // When the daily reward last found a new day, as local date-and-time text.
    static constexpr PrefKey<std::string> LastDateTime{"LastDateTime"};
    // 1 once the first-login reward has been claimed.
    static constexpr PrefKey<int> loginreward{"loginreward"};
    // Unlock flags: they only ever go from 0 to 1.
    static constexpr PrefKey<int> NightMode{"NightMode"};
    static constexpr PrefKey<int> RainMode{"RainMode"};
    static constexpr PrefKey<int> Steering{"Steering"};
    static constexpr PrefKey<int> Tilt{"Tilt"};
    // Non-zero: no fuel drain is scheduled when a level starts.
    static constexpr PrefKey<int> UnlimitedPetrol{"UnlimitedPetrol"};
    // 1 once the consent question has been answered at first start.
    static constexpr PrefKey<int> TermsShown{"TermsShown"};
    // The consent answer: 1 yes, 0 no.
    static constexpr PrefKey<int> userConsent{"userConsent"};
    // Share of the screen's resolution the 3D scene is drawn at: 100, 75 or 50; 0 lets the game
    // choose from the first seconds of play.
    static constexpr PrefKey<int> RenderScale{"RenderScale", 0};
    // 1: at most 30 frames a second, to save the battery.
    static constexpr PrefKey<int> BatteryMode{"BatteryMode", 0};

    // The player's own controls, set in the main menu's settings.
    // On-screen pad size: 0 small, 1 medium (as laid out), 2 large.
    static constexpr PrefKey<int> PadSize{"PadSize", 1};
    // 1: pedals and arm pads mirrored for the left hand.
    static constexpr PrefKey<int> LeftHanded{"LeftHanded", 0};
    // How solid the on-screen pads look, 0.2-1.
    static constexpr PrefKey<float> PadOpacity{"PadOpacity", 0.6f};
    // Keys and gamepad controls the player chose instead of the defaults of
    // settings/controls.json: "action=name" lines, empty while nothing is changed.
    static constexpr PrefKey<std::string> KeyBindings{"KeyBindings"};
    static constexpr PrefKey<std::string> PadBindings{"PadBindings"};
    // Tilt steering: degrees either side of level that steer nothing, and a multiplier of how
    // little tilt steers fully (2 steers fully at half the tilt).
    static constexpr PrefKey<float> TiltNeutralZone{"TiltNeutralZone", 3.f};
    static constexpr PrefKey<float> TiltSensitivity{"TiltSensitivity", 1.f};

    struct Entry {
        std::string_view name;
        engine::PreferenceType type;
    };
    // Every key above, for tools that list or reset the player's data.
    static std::span<const Entry> all();

    // The unlock flag that a watched advert of this reward type sets to 1, or nullptr for a type
    // that unlocks no flag (type 0 opens the next level instead).
    static const PrefKey<int>* unlockedByReward(int rewardType);
};

struct RewardUnlock {
    int rewardType;
    const PrefKey<int>* key;
};

inline constexpr std::array<RewardUnlock, 5> rewardUnlocks{{
    {1, &PrefKeys::Steering},
    {2, &PrefKeys::Tilt},
    {3, &PrefKeys::NightMode},
    {4, &PrefKeys::RainMode},
    {5, &PrefKeys::UnlimitedPetrol},
}};

}  // namespace game
