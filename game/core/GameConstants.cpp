/*
 * Puts the run-wide flags back to their starting values.
 */
#include "game/core/GameConstants.h"

namespace game {

void GameConstants::ResetForNewRun() {
    level = 1;
    paused = false;
    levelComplete = false;
    levelFailed = false;
    gameplayModeID = 0;
}

}  // namespace game
