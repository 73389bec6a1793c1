#include "game/course/VisitorPath.h"

#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "game/core/EventManager.h"

namespace game {
namespace {

// A checkpoint reached earlier in this frame is still a child of the route until the frame ends;
// the next one is the first that is not on its way out, so two checkpoints reached in one frame
// (close together, at a low frame rate) still move the route on by two.
engine::SceneObject* nextCheckpoint(const engine::SceneObject& route) {
    for (std::size_t i = 0; i < route.childCount(); ++i) {
        if (!route.child(i)->destroyQueued())
            return route.child(i);
    }
    return nullptr;
}

}  // namespace

void VisitorPath::describe(engine::ClassBuilder<VisitorPath>& c) {
    c.doc(
        "A visitor's walking route: checkpoints one after another, the last completes the level.");
    c.field("path", &VisitorPath::path, "Object whose children are the route's checkpoints");
    c.field("joystick", &VisitorPath::joystick, "On-screen walking stick, shown at the start");
}

void VisitorPath::start() {
    engine::setActive(joystick, true);
}

void VisitorPath::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Checkpoint"))
        return;
    engine::scenes().destroy(other.object());
    engine::SceneObject* route = path.get();
    if (!route)
        return;
    if (engine::SceneObject* next = nextCheckpoint(*route)) {
        next->setActive(true);
        return;
    }
    engine::scenes().destroy(*route);
    if (EventManager* events = EventManager::Instance.get())
        events->LevelCompleteEvent();
}

}  // namespace game
