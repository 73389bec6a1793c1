/*
 * Registers a description for a component without fields or methods.
 */
#include "game/core/GameConstant.h"

namespace game {

void GameConstant::describe(engine::ClassBuilder<GameConstant>& c) {
    c.doc("Marker component without fields or behaviour.");
}

}  // namespace game
