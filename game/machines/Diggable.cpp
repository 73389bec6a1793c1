/*
 * Registers a single tunable, how deep a bucket may reach, for the engine's reflection.
 */
#include "game/machines/Diggable.h"

namespace game {

void Diggable::describe(engine::ClassBuilder<Diggable>& c) {
    c.doc("Loose ground: a machine's bucket digs this deep into its colliders.");
    c.field("depth", &Diggable::depth, "Metres a bucket may reach into it");
}

}  // namespace game
