/*
 * Tracks the dig areas the bucket overlaps and derives the cutter's state from them. Enter and
 * exit both edit the list, then call switchCutter, which drops stale entries before it decides.
 */
#include "game/machines/AreaDetector.h"

#include <algorithm>

namespace game {

void AreaDetector::describe(engine::ClassBuilder<AreaDetector>& c) {
    c.doc("On the bucket: the scoop cutter is on only inside a volume tagged DigArea.");
    c.field("scoopCutter", &AreaDetector::scoopCutter, "The digging body switched on in dig areas");
    c.field("colliders", &AreaDetector::colliders, "Not read by the game");
}

void AreaDetector::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("DigArea"))
        return;
    inside_.emplace_back(&other);
    switchCutter();
}

void AreaDetector::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag("DigArea"))
        return;
    // Removes each entry for this collider, so one exit clears it even if it was added twice.
    std::erase_if(inside_,
                  [&](const engine::Ref<engine::Collider>& c) { return c.get() == &other; });
    switchCutter();
}

void AreaDetector::switchCutter() {
    // A dig area that was switched off or removed reports no exit.
    std::erase_if(inside_,
                  [](const engine::Ref<engine::Collider>& c) { return !c || !c->inWorld(); });
    // With two areas listed, leaving one still leaves an entry, and the cutter stays on.
    if (scoopCutter)
        scoopCutter->setActive(!inside_.empty());
}

}  // namespace game
