/*
 * Turns each tagged load that enters into the next visible child of this object. `count` is both
 * the number of loads taken and the index of the child to show next. Every delivery also
 * re-enables the arm's collider and swaps the markers, and the last one can start the delayed
 * completion.
 */
#include "game/machines/SandCollector.h"

#include "engine/physics/BoxCollider.h"
#include "game/core/EventManager.h"
#include "game/course/EnableDisableObjects.h"

namespace game {

void SandCollector::describe(engine::ClassBuilder<SandCollector>& c) {
    c.doc("Fill site: each delivered sand load brings up the next stage of the heap.");
    c.field("objectTag", &SandCollector::objectTag, "Tag of a delivered load");
    c.field("excavatorArm", &SandCollector::excavatorArm, "Collider switched on after a delivery");
    c.field("pointer", &SandCollector::pointer, "Marker shown again while loads are still due");
    c.field("pointer1", &SandCollector::pointer1, "Marker hidden on each delivery");
    c.field("completeLevel", &SandCollector::completeLevel, "The last stage completes the level");
    c.field("count", &SandCollector::count, "Loads delivered = stages shown");
    c.method("LevelComplete", &SandCollector::LevelComplete, "Raise the level-complete event");
}

void SandCollector::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& load = other.object();
    if (!load.compareTag(objectTag))
        return;
    // Every child counts as a stage, so the site can't hold children that serve another purpose.
    const int stages = static_cast<int>(object().childCount());
    // Keeps child(count) in range: with 4 stages the indices run 0 to 3, and a count of 4 stops
    // here, leaving the extra load active.
    if (count >= stages)
        return;
    load.setActive(false);
    // `count` still excludes this load, so the first one shows child 0; the increment has to come
    // after this line.
    object().child(count)->setActive(true);
    if (excavatorArm) {
        if (auto* box = excavatorArm->getComponent<engine::BoxCollider>())
            box->setEnabled(true);
    }
    engine::setActive(pointer1, false);
    ++count;
    // After the last stage `pointer` isn't switched on again, as no load is due.
    if (count < stages) {
        engine::setActive(pointer, true);
        return;
    }
    if (completeLevel)
        lastStageShown();
}

void SandCollector::lastStageShown() {
    if (auto* switcher = object().getComponent<EnableDisableObjects>())
        switcher->HandleObjects();
    // Reached once per run of the count, because the guard in onTriggerEnter turns later loads
    // away.
    invoke("LevelComplete", kCompleteDelay);
}

void SandCollector::LevelComplete() {
    if (EventManager* events = EventManager::Instance.get())
        events->LevelCompleteEvent();
}

}  // namespace game
