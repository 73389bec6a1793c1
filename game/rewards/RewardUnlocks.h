#pragma once

namespace game {

// The log line of a reward type's unlock (1 steering wheel ... 5 unlimited petrol), the same from
// every screen that grants it; nullptr for a type that unlocks nothing.
const char* rewardUnlockLine(int rewardType);

}  // namespace game
