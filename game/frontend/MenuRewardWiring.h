#pragma once

namespace game {

// Points the rewarded grants at the menu screens (main menu, mode selection, control settings):
// each hook finds the screen of the loaded scene through its `_instance` when it runs.
void wireMenuRewardHooks();

}  // namespace game
