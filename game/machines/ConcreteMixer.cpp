/*
 * Runs a mixer truck's fill shot and its pour as two timed routines, chosen in onEnable by whether
 * the drop bay is active. The fill ends by switching the bay on, so the next enabling pours. Both
 * swap the main camera for a shot camera and make the body kinematic, but only the fill releases
 * it again. The pour ends with the level-complete event.
 */
#include "game/machines/ConcreteMixer.h"

#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "game/core/EventManager.h"

namespace game {
namespace {

void show(const engine::Ref<engine::SceneObject>& o, bool shown) {
    if (o)
        o->setActive(shown);
}

// The main camera may be switched off by a shot when the mixer is switched on; the object tagged
// for it still names it.
engine::Camera* sceneMainCamera() {
    if (engine::Camera* on = engine::Camera::main())
        return on;
    for (engine::Camera* c : engine::scenes().findAll<engine::Camera>(true)) {
        if (c->object().compareTag("MainCamera"))
            return c;
    }
    return nullptr;
}

}  // namespace

void ConcreteMixer::describe(engine::ClassBuilder<ConcreteMixer>& c) {
    c.doc(
        "Concrete mixer truck: filled at the plant the first time it is switched on, pours at "
        "the drop bay the second time.");
    c.field("fillCementCamera", &ConcreteMixer::fillCementCamera, "Camera of the fill shot");
    c.field("dropCementCamera", &ConcreteMixer::dropCementCamera, "Camera of the pour");
    c.field("dropCementParking", &ConcreteMixer::dropCementParking,
            "Drop bay: switched on after the fill; on when the mixer is switched on means pour");
    c.field("dropPoint", &ConcreteMixer::dropPoint, "Where the truck stands to pour");
    c.field("cementFill", &ConcreteMixer::cementFill, "The cement surface that rises");
    c.field("flatSurfacePosition", &ConcreteMixer::flatSurfacePosition,
            "World height at which the cement is level");
    c.field("fillEffect", &ConcreteMixer::fillEffect, "Shown during the fill shot");
    c.field("pourEffect", &ConcreteMixer::pourEffect, "Shown while the cement rises");
    c.method("EnableComponents", &ConcreteMixer::EnableComponents,
             "Fill shot on (true) or off (false)");
    c.method("EmptyMixer", &ConcreteMixer::EmptyMixer, "Put the truck at the drop point and pour");
    c.method("SetEnabled", &ConcreteMixer::SetEnabled, "Switch the mixer on or off");
    c.routine("FillMixer", &ConcreteMixer::FillMixer);
    c.routine("FillCement", &ConcreteMixer::FillCement);
}

void ConcreteMixer::onEnable() {
    // Looked up before either branch, because both switch this camera off and later need the same
    // one to switch back on.
    mainCamera = sceneMainCamera();
    // A bay that is not assigned counts as off, so the truck fills.
    if (dropCementParking && dropCementParking->activeSelf())
        EmptyMixer();
    else
        startRoutine(FillMixer(), "FillMixer");
}

void ConcreteMixer::EnableComponents(bool enable) {
    show(fillCementCamera, enable);
    if (mainCamera)
        mainCamera->setEnabled(!enable);
    holdStill(enable);
    // On the closing call this disables the component, which is what lets a later SetEnabled(true)
    // reach onEnable again.
    setEnabled(enable);
}

void ConcreteMixer::holdStill(bool still) {
    if (auto* body = object().getComponent<engine::RigidBody>())
        body->setKinematic(still);
}

// The routine outlives the component switching itself off halfway.
engine::Routine ConcreteMixer::FillMixer() {
    EnableComponents(true);
    show(fillEffect, true);
    co_await engine::WaitSeconds{kFillSeconds};
    show(fillEffect, false);
    EnableComponents(false);
    show(dropCementParking, true);
}

void ConcreteMixer::EmptyMixer() {
    // Without a drop point the truck pours where it stands.
    if (dropPoint)
        transform().setPositionAndRotation(dropPoint->transform().position(),
                                           dropPoint->transform().rotation());
    holdStill(true);
    show(dropCementCamera, true);
    if (mainCamera)
        mainCamera->setEnabled(false);
    startRoutine(FillCement(), "FillCement");
}

bool ConcreteMixer::belowLevel() const {
    // Missing cement counts as level: the pour then skips the rise and still completes the level.
    return cementFill && cementFill->transform().position().y <= flatSurfacePosition;
}

engine::Routine ConcreteMixer::FillCement() {
    co_await engine::WaitSeconds{kPourDelaySeconds};
    show(pourEffect, true);
    // Tested before each step, so the surface can pass the level by up to one frame's rise, 0.016
    // for a frame of 0.02 seconds. Rising from -1.26 to -0.46 takes about a second.
    while (belowLevel()) {
        engine::Transform& surface = cementFill->transform();
        surface.setPosition(surface.position() +
                            glm::vec3(0.f, kRisePerSecond * engine::gameTime().deltaTime(), 0.f));
        // Without this yield the whole rise would happen within one frame.
        co_await engine::NextFrame{};
    }
    show(pourEffect, false);
    show(dropCementCamera, false);
    if (mainCamera)
        mainCamera->setEnabled(true);
    if (EventManager::Instance)
        EventManager::Instance->LevelCompleteEvent();
}

}  // namespace game
