/*
 * Sets two lists of objects to fixed states, one on and one off. Waking, a tagged body entering
 * and a direct call all end in HandleObjects(), which does not toggle: running it again asks for
 * the same states.
 */
#include "game/course/EnableDisableObjects.h"

#include "engine/physics/Collider.h"

namespace game {

namespace {

void setAll(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
    for (const auto& o : objects) {
        // Entries left empty in the scene are skipped.
        if (o)
            o->setActive(active);
    }
}

}  // namespace

void EnableDisableObjects::describe(engine::ClassBuilder<EnableDisableObjects>& c) {
    c.doc("Switches sets of scene objects on and off.");
    c.field("playOnAwake", &EnableDisableObjects::playOnAwake, "Switch at creation");
    c.field("isTrigger", &EnableDisableObjects::isTrigger, "Switch when a body enters");
    c.field("interactableTag", &EnableDisableObjects::interactableTag, "Tag of that body");
    c.field("enableObjects", &EnableDisableObjects::enableObjects);
    c.field("disableObjects", &EnableDisableObjects::disableObjects);
    c.method("HandleObjects", &EnableDisableObjects::HandleObjects, "Switch the sets now");
}

void EnableDisableObjects::awake() {
    // This flag and isTrigger are independent, so one object can switch its sets both at creation
    // and on entry.
    if (playOnAwake)
        HandleObjects();
}

void EnableDisableObjects::onTriggerEnter(engine::Collider& other) {
    if (isTrigger && other.object().compareTag(interactableTag))
        HandleObjects();
}

void EnableDisableObjects::HandleObjects() {
    setAll(enableObjects, true);
    setAll(disableObjects, false);
}

}  // namespace game
