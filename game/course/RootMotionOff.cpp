#include "game/course/RootMotionOff.h"

namespace game {

void RootMotionOff::describe(engine::ClassBuilder<RootMotionOff>& c) {
    c.doc("On an animator state: root motion off while the state plays, on again after.");
    c.field("ColliderTestTime", &RootMotionOff::ColliderTestTime, "Not used");
}

// Entry and exit write fixed values, so leaving the state turns root motion on even if it was off
// before the state began.
void RootMotionOff::onStateEnter(engine::Animator& animator) {
    animator.applyRootMotion = false;
}

void RootMotionOff::onStateExit(engine::Animator& animator) {
    animator.applyRootMotion = true;
}

}  // namespace game
