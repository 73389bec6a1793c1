/*
 * Moves the clip player's time to the set delay once, at start; an object without a clip player is
 * left alone.
 */
#include "game/course/AnimationDelay.h"

#include "engine/anim/Animation.h"
#include "engine/scene/SceneObject.h"

namespace game {

void AnimationDelay::describe(engine::ClassBuilder<AnimationDelay>& c) {
    c.doc("Starts the default animation clip further in.");
    c.field("delay", &AnimationDelay::delay, "Seconds into the default clip");
}

void AnimationDelay::start() {
    if (auto* animation = object().getComponent<engine::Animation>())
        animation->setTime(delay);
}

}  // namespace game
