/*
 * Builds the compile-time list of stored keys, pairing each key's name with its preference type,
 * and finds the unlock flag that belongs to a reward type. No stored value is read or written
 * here.
 */
#include "game/storage/PrefKeys.h"

namespace game {
namespace {

template <PrefValue T>
constexpr PrefKeys::Entry entry(const PrefKey<T>& key) {
    return {key.name(), PrefKey<T>::type};
}

// Kept by hand: a key declared in the header but left out here still reads and writes, yet a tool
// walking all() would not see it.
constexpr std::array allKeys{
    entry(PrefKeys::LevelNo),         entry(PrefKeys::LevelOpened),
    entry(PrefKeys::Controls),        entry(PrefKeys::Volume),
    entry(PrefKeys::LastDateTime),    entry(PrefKeys::loginreward),
    entry(PrefKeys::NightMode),       entry(PrefKeys::RainMode),
    entry(PrefKeys::Steering),        entry(PrefKeys::Tilt),
    entry(PrefKeys::UnlimitedPetrol), entry(PrefKeys::TermsShown),
    entry(PrefKeys::userConsent),     entry(PrefKeys::PadSize),
    entry(PrefKeys::LeftHanded),      entry(PrefKeys::PadOpacity),
    entry(PrefKeys::KeyBindings),     entry(PrefKeys::PadBindings),
    entry(PrefKeys::TiltNeutralZone), entry(PrefKeys::TiltSensitivity),
    entry(PrefKeys::RenderScale),     entry(PrefKeys::BatteryMode),
};

}  // namespace

std::span<const PrefKeys::Entry> PrefKeys::all() {
    return allKeys;
}

const PrefKey<int>* PrefKeys::unlockedByReward(int rewardType) {
    for (const RewardUnlock& unlock : rewardUnlocks) {
        if (unlock.rewardType == rewardType)
            return unlock.key;
    }
    return nullptr;
}

}  // namespace game
