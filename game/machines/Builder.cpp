/*
 * Spawns one piece for each child of the layout, then runs a completion step. Level start, a
 * trigger entry or a direct call launches the routine, which repeats buildStep with a pause until
 * it reports completion; InstantiateObject takes a single step without the routine. They share
 * count, which is both the number of steps taken and the index of the next slot, so the order of
 * the layout's children is the building order.
 */
#include "game/machines/Builder.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Engine.h"
#include "game/core/EventManager.h"
#include "game/course/AnimateObject.h"
#include "game/course/EnableDisableObjects.h"
#include "game/machines/BuilderProp.h"

namespace game {

void Builder::describe(engine::ClassBuilder<Builder>& c) {
    c.doc("Builder zone: spawns pieces that fly to the layout's slots, then hands on.");
    c.field("playOnAwake", &Builder::playOnAwake, "Start building before the first frame");
    c.field("_props", &Builder::_props, "Layout: each child is one piece's slot, in order");
    c.field("_prefab", &Builder::_prefab, "The piece; it carries an AnimateObject");
    c.field("_prefabPosition", &Builder::_prefabPosition, "Spawn point; the builder when unset");
    c.field("interactableTag", &Builder::interactableTag, "Tag of the body that starts it");
    c.field("destroyInteractable", &Builder::destroyInteractable, "Remove that body on entry");
    c.field("delay", &Builder::delay, "Seconds after each piece");
    c.field("enableCamera", &Builder::enableCamera, "Run this object's EnableDisableObjects");
    c.field("nextObjective", &Builder::nextObjective, "Switched on when every piece is placed");
    c.field("destroyBuilder", &Builder::destroyBuilder, "Remove the builder after completion");
    c.field("destroyProps", &Builder::destroyProps, "Remove the built pieces after completion");
    c.field("destroyWait", &Builder::destroyWait, "Seconds before those removals");
    c.field("completeLevelOnBuild", &Builder::completeLevelOnBuild,
            "Completion raises the level-complete event");
    c.field("parent", &Builder::parent, "Holds the spawned pieces");
    c.field("count", &Builder::count, "Pieces spawned");
    c.method("StartBuilding", &Builder::StartBuilding, "Start the building routine");
    c.method("InstantiateObject", &Builder::InstantiateObject, "One building step");
    c.routine("InstantiateObjectCoroutine", &Builder::InstantiateObjectCoroutine);
}

void Builder::start() {
    // Called for its side effect: the container exists even when building starts later.
    piecesParent();
    if (playOnAwake)
        StartBuilding();
}

// The marker goes, the zone triggers once, and the prop that was carried here is delivered.
void Builder::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& body = other.object();
    if (!body.compareTag(interactableTag))
        return;
    // The marker is found by position, so it has to stay the first child.
    if (object().childCount() > 0)
        object().child(0)->setActive(false);
    // With the box off, a second entry cannot start another routine on the same count.
    if (auto* box = object().getComponent<engine::BoxCollider>())
        box->setEnabled(false);
    // Clears the flag shared by the props; until then no other prop can be taken.
    BuilderProp::picked = false;
    if (destroyInteractable)
        engine::scenes().destroy(body);
    StartBuilding();
}

void Builder::StartBuilding() {
    startRoutine(InstantiateObjectCoroutine(), "InstantiateObjectCoroutine");
}

engine::Routine Builder::InstantiateObjectCoroutine() {
    if (enableCamera) {
        if (auto* switcher = object().getComponent<EnableDisableObjects>())
            switcher->HandleObjects();
    }
    // The step comes before the wait, so completion follows the last piece by one delay. Three
    // slots with a delay of 2 spawn at about 0, 2 and 4 seconds and complete at 6.
    while (!buildStep())
        co_await engine::WaitSeconds{delay};
}

void Builder::InstantiateObject() {
    buildStep();
}

bool Builder::buildStep() {
    // Read again at each step, so the finish follows changes to the layout. Without a layout there
    // are zero slots, and the first step completes.
    const int slots = _props ? static_cast<int>(_props->childCount()) : 0;
    if (count >= slots) {
        complete();
        return true;
    }
    // spawnPiece dereferences this without a check, so the fallback has to be set before it is
    // called.
    if (!_prefabPosition)
        _prefabPosition = &object();
    spawnPiece(*_props->child(count));
    // Advances even when no piece was made; otherwise a missing prefab would keep the routine on
    // the same slot forever.
    ++count;
    return false;
}

void Builder::spawnPiece(engine::SceneObject& slot) {
    if (!_prefab) {
        engine::Log::error("Builder \"" + object().path() + "\": no piece (_prefab) to build with");
        return;
    }
    const engine::Transform& from = _prefabPosition->transform();
    engine::SceneObject* piece =
        engine::scenes().instantiate(*_prefab, from.position(), from.rotation());
    if (!piece)
        return;
    piece->setParent(&piecesParent(), true);
    if (auto* flight = piece->getComponent<AnimateObject>()) {
        // Only the target is handed over here; the flight itself is left to AnimateObject.
        flight->destination = &slot;
        return;
    }
    // A piece that cannot fly still belongs in its slot.
    engine::Log::error("Builder \"" + object().path() + "\": the piece has no AnimateObject");
    piece->transform().setPositionAndRotation(slot.transform().position(),
                                              slot.transform().rotation());
}

void Builder::complete() {
    engine::setActive(nextObjective, true);
    if (completeLevelOnBuild) {
        if (EventManager* events = EventManager::Instance.get())
            events->LevelCompleteEvent();
    }
    if (destroyBuilder)
        engine::scenes().destroy(object(), destroyWait);
    // The container goes as a whole, so one assigned in the scene takes along anything else placed
    // under it.
    if (destroyProps && parent)
        engine::scenes().destroy(*parent, destroyWait);
}

// Told to build before its first frame (a worker starting it the moment it appears), the
// builder makes its container then.
engine::SceneObject& Builder::piecesParent() {
    if (!parent)
        parent = &engine::scenes().createObject("Builder");
    return *parent;
}

}  // namespace game
