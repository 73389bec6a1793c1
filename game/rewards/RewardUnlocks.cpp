/*
 * Maps a reward type to a fixed log line. Types outside 1-5, the next-level type 0 among them,
 * give null, so check before logging.
 */
#include "game/rewards/RewardUnlocks.h"

namespace game {

const char* rewardUnlockLine(int rewardType) {
    switch (rewardType) {
        case 1:
            return "**** steering wheel unlocked ****";
        case 2:
            return "**** tilt controls unlocked ****";
        case 3:
            return "**** night mode unlocked ****";
        case 4:
            return "**** rain mode unlocked ****";
        case 5:
            return "**** unlimited petrol unlocked ****";
        default:
            return nullptr;
    }
}

}  // namespace game
