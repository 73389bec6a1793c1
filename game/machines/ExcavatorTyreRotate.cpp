/*
 * Registers a marker component with a description and no fields.
 */
#include "game/machines/ExcavatorTyreRotate.h"

namespace game {

void ExcavatorTyreRotate::describe(engine::ClassBuilder<ExcavatorTyreRotate>& c) {
    c.doc("Marks an excavator tyre.");
}

}  // namespace game
