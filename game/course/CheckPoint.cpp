/*
 * Advances a route by using it up: a reached checkpoint activates the next one and is destroyed,
 * so the one in play is the parent's first child.
 */
#include "game/course/CheckPoint.h"

#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/core/EventManager.h"

namespace game {

void CheckPoint::describe(engine::ClassBuilder<CheckPoint>& c) {
    c.doc("A checkpoint of a route; the last one completes the level.");
    c.method("LevelComplete", &CheckPoint::LevelComplete, "Raise the level-complete event");
}

// The last checkpoint stays where it is after completing the level.
void CheckPoint::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Player"))
        return;
    engine::SceneObject* route = object().parent();
    // Fewer than two children means this is the last one left; a checkpoint without a parent
    // counts as last too.
    if (!route || route->childCount() < 2) {
        LevelComplete();
        return;
    }
    // This one is still child 0 here, so child 1 is the next in order.
    route->child(1)->setActive(true);
    engine::scenes().destroy(object());
}

void CheckPoint::LevelComplete() {
    if (EventManager::Instance)
        EventManager::Instance->LevelCompleteEvent();
}

}  // namespace game
