/*
 * Drives the charge task as a chain of events with no update loop. Entering the plant area stops
 * the walk and starts the clip, whose call to PlaceBomb reveals the wait area and gives the walk
 * back. Entering that area stops the walk again, starts the cut-scene and schedules LevelComplete
 * by its registered name.
 */
#include "game/machines/PlantBomb.h"

#include "engine/anim/TimelinePlayer.h"
#include "engine/character/Walker.h"
#include "engine/physics/Collider.h"
#include "game/core/EventManager.h"
#include "game/machines/SiteAreas.h"

namespace game {

void PlantBomb::describe(engine::ClassBuilder<PlantBomb>& c) {
    c.doc(
        "Charge task on foot: plant it in the \"Plant Area\", watch the blast from the "
        "\"Wait Area\".");
    c.field("bomb", &PlantBomb::bomb, "The charge, carried until it is planted");
    c.field("bombPosition", &PlantBomb::bombPosition, "Where the charge is set down");
    c.field("blastCutScene", &PlantBomb::blastCutScene, "The blast cut-scene (a TimelinePlayer)");
    c.field("waitArea", &PlantBomb::waitArea, "The safe area, shown once the charge is planted");
    c.field("characterJoystick", &PlantBomb::characterJoystick,
            "The on-screen stick that walks the character");
    c.method("PlaceBomb", &PlantBomb::PlaceBomb,
             "The charge touches the ground (called by the planting clip)");
    // watchFrom schedules the method under this name, so the two strings must stay the same.
    c.method("LevelComplete", &PlantBomb::LevelComplete);
}

void PlantBomb::onEnable() {
    if (characterJoystick)
        characterJoystick->setActive(true);
}

void PlantBomb::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& area = other.object();
    if (area.compareTag(SiteAreas::kPlantArea))
        plantAt(area);
    else if (area.compareTag(SiteAreas::kWaitArea))
        watchFrom(area);
}

// A character without an animator has no clip to call PlaceBomb, so the charge goes down at once.
void PlantBomb::plantAt(engine::SceneObject& area) {
    SiteAreas::closeVolume(area);
    // The area is switched off at the first entry, so the charge is planted once.
    area.setActive(false);
    anim = animator();
    if (!anim)
        return PlaceBomb();
    setWalking(false);
    if (bombPosition)
        SiteAreas::face(object(), bombPosition->transform().position());
    anim->setTrigger("Plant Bomb");
}

// Only the charge's sideways place comes from the spot: its height and depth stay where the
// hands set it down.
void PlantBomb::PlaceBomb() {
    if (bomb) {
        engine::Transform& t = bomb->transform();
        // Detached first, so the charge stops following the hands and keeps the pose set below.
        bomb->setParent(nullptr);
        const glm::vec3 at = t.position();
        const glm::vec3 spot = bombPosition ? bombPosition->transform().position() : at;
        const glm::quat turn = bombPosition ? bombPosition->transform().rotation() : t.rotation();
        // A charge at (3, 0.1, 7) with its spot at (5, 0, 9) ends at (5, 0.1, 7), turned like the
        // spot. Without a spot it stays as it was let go.
        t.setPositionAndRotation({spot.x, at.y, at.z}, turn);
    }
    if (waitArea)
        waitArea->setActive(true);
    setWalking(true);
}

void PlantBomb::watchFrom(engine::SceneObject& area) {
    setWalking(false);
    if (blastCutScene)
        blastCutScene->setActive(true);
    SiteAreas::closeVolume(area);
    area.setActive(false);
    auto* timeline =
        blastCutScene ? blastCutScene->getComponent<engine::TimelinePlayer>() : nullptr;
    const float length = timeline ? static_cast<float>(timeline->duration()) : 0.f;
    // A 6 s cut-scene completes the level after 5.6 s.
    invoke("LevelComplete", length - kCompleteBeforeEnd);
}

void PlantBomb::setWalking(bool walking) {
    if (characterJoystick)
        characterJoystick->setActive(walking);
    // The stick and the walker are both switched, since hiding the stick alone would leave the
    // walker in control. The walker is looked for on this object only, the animator among its
    // children too.
    if (auto* walker = object().getComponent<engine::Walker>())
        walker->SetCanControl(walking);
}

void PlantBomb::LevelComplete() {
    if (EventManager::Instance)
        EventManager::Instance->LevelCompleteEvent();
}

engine::Animator* PlantBomb::animator() const {
    return object().getComponentInChildren<engine::Animator>();
}

}  // namespace game
