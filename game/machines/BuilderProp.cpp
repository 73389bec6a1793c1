/*
 * Attaches a prop to the tool that touches it and moves the delivery chain on. Taking it sets the
 * shared picked flag, which bars other props until Builder clears it on delivery or a scene load
 * resets it.
 */
#include "game/machines/BuilderProp.h"

#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"

namespace game {

void BuilderProp::describe(engine::ClassBuilder<BuilderProp>& c) {
    c.doc("A load for a builder zone, taken on by the carrying tool one at a time.");
    c.field("pickingObjectTag", &BuilderProp::pickingObjectTag, "Tag of the tool that takes it");
    c.field("builder", &BuilderProp::builder, "Builder zone switched on when it is taken");
    c.field("nextProp", &BuilderProp::nextProp, "Optional: the prop made pickable next");
    c.field("pointer", &BuilderProp::pointer, "Marker above the prop, hidden when it is taken");
    c.field("pickable", &BuilderProp::pickable, "It can be taken now");
}

void BuilderProp::hookLevelReset() {
    if (!engine::Engine::exists())
        return;
    // The flag is static and outlives the scene: without this hook, a level left while carrying
    // would block the props of the next.
    engine::scenes().addSceneLoadedHook([](engine::Scene&) { ResetForNewRun(); });
}

// It rides on the tool from now on, at the tool's own pose.
void BuilderProp::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& tool = other.object();
    if (!tool.compareTag(pickingObjectTag) || picked || !pickable)
        return;
    object().setParent(&tool, true);
    transform().setPositionAndRotation(tool.transform().position(), tool.transform().rotation());
    picked = true;
    engine::setActive(builder, true);
    engine::setActive(pointer, false);
    if (nextProp) {
        // Pickable alone is not enough; the next prop also waits until picked is clear.
        if (auto* next = nextProp->getComponent<BuilderProp>())
            next->pickable = true;
    }
}

}  // namespace game
