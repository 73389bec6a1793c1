#include "game/machines/ConstructionMan.h"

#include "engine/anim/Animator.h"
#include "engine/character/Walker.h"
#include "engine/physics/Collider.h"
#include "game/machines/Builder.h"
#include "game/machines/SiteAreas.h"

namespace game {

void ConstructionMan::describe(engine::ClassBuilder<ConstructionMan>& c) {
    c.doc(
        "Site worker: picks the cement up in a \"Plant Area\", starts the builder of a "
        "\"Wait Area\".");
    c.field("cement", &ConstructionMan::cement, "What he picks up; hidden when taken");
    c.field("cementHolder", &ConstructionMan::cementHolder, "The cement in his hands");
    c.field("nextDestination", &ConstructionMan::nextDestination,
            "Optional; switched on after the pick-up");
    c.field("carryParameter", &ConstructionMan::carryParameter,
            "Animator bool of the carrying pose");
    c.method("PickCement", &ConstructionMan::PickCement,
             "The moment of the pick-up (called by the pick-up clip)");
}

void ConstructionMan::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& area = other.object();
    if (area.compareTag(SiteAreas::kPlantArea))
        pickUpAt(area);
    if (area.compareTag(SiteAreas::kWaitArea))
        startBuilderAt(area);
}

// He stands while he bends for it: a held key would slide him along bent double. A worker
// without an animator has no clip to call PickCement, so he takes the cement at once.
void ConstructionMan::pickUpAt(engine::SceneObject& area) {
    area.setActive(false);
    engine::Animator* a = animator();
    if (!a)
        return PickCement();
    if (engine::Walker* w = walker())
        w->SetCanControl(false);
    if (cement)
        SiteAreas::face(object(), cement->transform().position());
    a->setTrigger("PickObject");
}

void ConstructionMan::PickCement() {
    if (cement)
        cement->setActive(false);
    if (cementHolder)
        cementHolder->setActive(true);
    if (nextDestination)
        nextDestination->setActive(true);
    if (engine::Animator* a = animator())
        a->setBool(carryParameter, true);
    if (engine::Walker* w = walker())
        w->SetCanControl(true);
}

// The area's volume is spent once he has been in it: walking out and back in must not start a
// second build on top of the first. An area without a builder starts nothing.
void ConstructionMan::startBuilderAt(engine::SceneObject& area) {
    if (engine::SceneObject* marker = area.child(0))
        marker->setActive(false);
    SiteAreas::closeVolume(area);
    if (auto* builder = area.getComponent<Builder>())
        builder->StartBuilding();
}

engine::Animator* ConstructionMan::animator() const {
    return object().getComponentInChildren<engine::Animator>();
}

engine::Walker* ConstructionMan::walker() const {
    return object().getComponent<engine::Walker>();
}

}  // namespace game
