/*
 * Enables one wired box collider from start(); with none wired it does nothing.
 */
#include "game/course/EnableComponents.h"

namespace game {

void EnableComponents::describe(engine::ClassBuilder<EnableComponents>& c) {
    c.doc("Enables a collision volume before the first frame.");
    c.field("col", &EnableComponents::col, "Box collision volume to enable");
}

void EnableComponents::start() {
    if (col)
        col->setEnabled(true);
}

}  // namespace game
