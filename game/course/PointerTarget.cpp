#include "game/course/PointerTarget.h"

#include "game/course/TargetLookAt.h"

namespace game {

void PointerTarget::describe(engine::ClassBuilder<PointerTarget>& c) {
    c.doc("Shows the way-pointer and points it here while active.");
    c.field("pointer", &PointerTarget::pointer, "Pointer object with a TargetLookAt");
}

void PointerTarget::onEnable() {
    pointHere();
}

// Again before the first frame: a target enabled in the same load as the pointer comes first.
void PointerTarget::start() {
    pointHere();
}

void PointerTarget::pointHere() {
    if (!pointer)
        return;
    pointer->setActive(true);
    if (auto* look = pointer->getComponent<TargetLookAt>())
        look->target = &object();
}

void PointerTarget::onDisable() {
    if (!pointer)
        return;
    pointer->setActive(false);
    if (auto* look = pointer->getComponent<TargetLookAt>())
        look->target.reset();
}

}  // namespace game
