#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/reflect/Registry.h"

namespace game {

// On a state of an animator controller: while the state plays, its clip places the object instead
// of moving it (root motion off), and root motion is on again once the state is left.
class RootMotionOff : public engine::StateMachineBehaviour {
  public:
    float ColliderTestTime = 0.f;  // kept for the scenes that set it; nothing reads it

    void onStateEnter(engine::Animator& animator) override;
    void onStateExit(engine::Animator& animator) override;

    static void describe(engine::ClassBuilder<RootMotionOff>& c);
};

}  // namespace game
