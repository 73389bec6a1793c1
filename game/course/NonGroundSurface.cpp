/*
 * Raises the level-failed event when a body with the set tag enters. It keeps no state of its own,
 * so a later entry raises the event again.
 */
#include "game/course/NonGroundSurface.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/core/EventManager.h"

namespace game {

void NonGroundSurface::describe(engine::ClassBuilder<NonGroundSurface>& c) {
    c.doc("Forbidden ground: the player entering it fails the level.");
    c.field("playerTag", &NonGroundSurface::playerTag, "Tag of the body that fails the level");
}

void NonGroundSurface::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(playerTag))
        return;
    // Without an event manager the entry has no effect.
    if (EventManager* events = EventManager::Instance.get())
        events->LevelFailedEvent();
}

}  // namespace game
