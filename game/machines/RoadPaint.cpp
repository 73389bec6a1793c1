/*
 * Repaints tagged road patches as they enter the trigger and counts them towards the size of their
 * road. The trigger handler filters by tag, fixes the total, then hands the patch to paint(). When
 * the count reaches the total and the level is to end here, the closing objects are switched and
 * the completion event follows after a delay.
 */
#include "game/machines/RoadPaint.h"

#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/core/EventManager.h"
#include "game/course/EnableDisableObjects.h"

namespace game {

void RoadPaint::describe(engine::ClassBuilder<RoadPaint>& c) {
    c.doc("Road painter's volume: repaints each road patch it meets; may complete the level.");
    c.field("_roadMaterial", &RoadPaint::_roadMaterial, "The finished road surface");
    c.field("objectTag", &RoadPaint::objectTag, "Tag of the road patches");
    c.field("_completeLevel", &RoadPaint::_completeLevel, "The last patch completes the level");
    c.field("totalPatches", &RoadPaint::totalPatches);
    c.field("count", &RoadPaint::count, "Patches painted");
    c.method("LevelComplete", &RoadPaint::LevelComplete);
}

void RoadPaint::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& patch = other.object();
    if (!patch.compareTag(objectTag))
        return;
    // A total set beforehand is kept. Otherwise a patch under a parent with 12 children gives 12,
    // and one without a parent gives 1. Children count whatever their tag, so the parent has to
    // hold nothing but patches.
    if (totalPatches <= 0)
        totalPatches = patch.parent() ? static_cast<int>(patch.parent()->childCount()) : 1;
    // With its collider off, a painted patch can't enter again and be counted twice.
    other.setEnabled(false);
    paint(patch);
    ++count;
    if (count >= totalPatches && _completeLevel)
        roadFinished();
}

void RoadPaint::paint(engine::SceneObject& patch) {
    if (auto* look = patch.getComponent<engine::MeshRenderer>())
        look->setSharedMaterial(_roadMaterial);
    auto* highlight = patch.getComponent<engine::Tween>();
    // Only the tween component is destroyed; the patch itself stays as finished road.
    if (highlight && highlight->playing())
        engine::scenes().destroy(*highlight);
}

void RoadPaint::roadFinished() {
    if (auto* shot = object().getComponent<EnableDisableObjects>())
        shot->HandleObjects();
    invoke("LevelComplete", kClosingShotSeconds);
}

void RoadPaint::LevelComplete() {
    if (EventManager::Instance)
        EventManager::Instance->LevelCompleteEvent();
}

}  // namespace game
