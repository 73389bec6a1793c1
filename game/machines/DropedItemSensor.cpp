/*
 * Starts a delayed level failure for each tagged object that enters the trigger.
 */
#include "game/machines/DropedItemSensor.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/core/EventManager.h"

namespace game {

void DropedItemSensor::describe(engine::ClassBuilder<DropedItemSensor>& c) {
    c.doc("A load that falls in here fails the level one second later.");
    c.field("ItemTag", &DropedItemSensor::ItemTag, "Tag of the items that must not fall here");
    // The trigger starts the routine by this name, so both strings must stay equal.
    c.routine("LevelFailed", &DropedItemSensor::LevelFailed);
}

void DropedItemSensor::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag(ItemTag))
        startRoutine("LevelFailed");
}

engine::Routine DropedItemSensor::LevelFailed() {
    // The event manager is looked up only after the wait, and without one nothing happens.
    co_await engine::WaitSeconds{kFailDelaySeconds};
    if (EventManager* events = EventManager::Instance.get())
        events->LevelFailedEvent();
}

}  // namespace game
