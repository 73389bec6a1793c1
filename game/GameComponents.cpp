#include "game/GameComponents.h"

#include "engine/reflect/Registry.h"
#include "game/core/EventManager.h"
#include "game/core/GameConstant.h"
#include "game/core/GameConstants.h"
#include "game/core/SoundManager.h"

namespace game {

void registerGameComponents() {
    auto& r = engine::Registry::global();
    r.add<GameConstant>("GameConstant");
    r.add<EventManager>("EventManager");
    r.add<SoundManager>("SoundManager");
}

void resetGameState() {
    GameConstants::ResetForNewRun();
    EventManager::ResetForNewRun();
    SoundManager::ResetForNewRun();
}

}  // namespace game
