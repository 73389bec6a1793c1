/*
 * Keeps a list of tagged items inside a trigger volume and reports when the volume is high enough
 * with at least one of them. The enter and exit callbacks maintain the list, and update compares
 * this frame's state with raised_ to find the moment of raising.
 */
#include "game/machines/LoadCarrier.h"

#include <algorithm>

#include "engine/physics/Collider.h"

namespace game {

void LoadCarrier::describe(engine::ClassBuilder<LoadCarrier>& c) {
    c.doc("Volume in a bucket or on a hook: counts what it carries, tells when it is raised.");
    c.field("loadTag", &LoadCarrier::loadTag, "Tag of the items it carries");
    c.field("raisedHeight", &LoadCarrier::raisedHeight, "World height (m) that counts as raised");
    c.field("onRaised", &LoadCarrier::onRaised, "Run each time a load is raised");
    c.field("whereTo", &LoadCarrier::whereTo, "Shown while a raised load rides in it");
}

void LoadCarrier::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& item = other.object();
    if (!item.compareTag(loadTag))
        return;
    // An item may enter more than once, for instance with several colliders, but is listed once.
    if (std::none_of(inside_.begin(), inside_.end(),
                     [&](const auto& r) { return r.get() == &item; }))
        inside_.emplace_back(&item);
}

// An item leaves however it is tagged by now (a counted rock is "Untagged").
void LoadCarrier::onTriggerExit(engine::Collider& other) {
    engine::SceneObject* item = &other.object();
    // References whose object is gone are dropped in the same pass.
    std::erase_if(inside_, [&](const auto& r) { return !r || r.get() == item; });
}

int LoadCarrier::carried() const {
    return static_cast<int>(std::count_if(inside_.begin(), inside_.end(), [&](const auto& r) {
        // The tag is checked again here because it can change while the item is inside.
        return r && r->compareTag(loadTag);
    }));
}

void LoadCarrier::update() {
    // The height is that of this object, not of the items.
    const bool now = carried() > 0 && transform().position().y >= raisedHeight;
    if (now && !raised_)
        onRaised.invoke();
    raised_ = now;
    if (whereTo && whereTo->activeSelf() != now)
        whereTo->setActive(now);
}

}  // namespace game
