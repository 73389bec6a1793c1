#include "game/course/TargetLookAt.h"

namespace game {

void TargetLookAt::describe(engine::ClassBuilder<TargetLookAt>& c) {
    c.doc("Faces the pointer towards its target.");
    c.field("target", &TargetLookAt::target, "What to face");
}

// The position is read anew on each update, so a moving target is followed; without one the last
// rotation stays.
void TargetLookAt::update() {
    if (target)
        transform().lookAt(target->transform().position());
}

}  // namespace game
