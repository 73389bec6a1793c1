/*
 * Turns what enters the tool's trigger volume into task progress. Everything starts in
 * onTriggerEnter, which sorts the contact: the hopper empties the grab, and a rightly tagged
 * object goes on to the pipe, grab or plain scoop route. Both sand routes pass through scoop,
 * where CountedGroup keeps the heap's count and reports the last piece. With a hopper that only
 * raises heapGone_, which the grab's methods read afterwards to pick their callback. Without one
 * it leads to completeLevel, as the last pipe does.
 */
#include "game/machines/Pickable.h"

#include "engine/physics/BoxCollider.h"
#include "engine/platform/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/machines/CountedGroup.h"

namespace game {

namespace {

// A pipe's look may sit on a child of the object that carries its collider.
engine::MeshRenderer* lookOf(const engine::SceneObject& object) {
    // The object's own renderer wins; the children are searched only when it has none.
    if (auto* own = object.getComponent<engine::MeshRenderer>())
        return own;
    return object.getComponentInChildren<engine::MeshRenderer>(true);
}

}  // namespace

// heapGone_ is not registered: it is running state, raised in heapUsedUp.
void Pickable::describe(engine::ClassBuilder<Pickable>& c) {
    c.doc("Crane tool: scoops a sand heap (tag Sand) or carries pipes into placeholders (Pipe).");
    c.field("destroyAfterTime", &Pickable::destroyAfterTime, "Sand: remove each scooped piece");
    c.field("pickableObjectTag", &Pickable::pickableObjectTag, "\"Sand\" or \"Pipe\"");
    c.field("prefabInstance", &Pickable::prefabInstance,
            "Sand: effect copied at each scoop. Pipes: the attach point");
    c.field("maxPickables", &Pickable::maxPickables, "Pipes: placed pipes that complete the level");
    c.field("clip", &Pickable::clip, "Sand: scoop sound");
    c.field("objectCount", &Pickable::objectCount, "Pipes: pipes placed");
    c.field("pickable", &Pickable::pickable, "Pipes: the pipe carried, empty when none");
    c.field("totalPickables", &Pickable::totalPickables,
            "Sand: heap size, fixed at the first scoop");
    c.field("progressBar", &Pickable::progressBar, "Sand: heap bar; its parent is the bar panel");
    c.field("onPicked", &Pickable::onPicked, "Pipes: run when a pipe is taken on");
    c.field("onPlaced", &Pickable::onPlaced, "Pipes: run when a pipe is laid and more remain");
    c.field("onComplete", &Pickable::onComplete,
            "Run instead of completing the level when the task is done; empty: complete");
    c.field("hopper", &Pickable::hopper,
            "Sand: a hopper's volume to carry the sand to; empty: scooped sand is gone at once");
    c.field("loads", &Pickable::loads,
            "Sand to a hopper: the group whose next items fall in, one per piece carried");
    c.field("capacity", &Pickable::capacity, "Sand to a hopper: pieces the grab closes on");
    c.field("carrying", &Pickable::carrying, "Sand to a hopper: shown while the grab holds sand");
    c.field("onLoaded", &Pickable::onLoaded, "Sand to a hopper: run when the grab is full");
    c.field("onEmptied", &Pickable::onEmptied,
            "Sand to a hopper: run when the grab is emptied and sand is left to scoop");
    c.field("onHeapGone", &Pickable::onHeapGone,
            "Sand to a hopper: run at the heap's end, in place of completing the level");
    c.field("carried", &Pickable::carried, "Sand to a hopper: pieces in the grab now");
}

void Pickable::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& entering = other.object();
    // Tested before the tag, because the hopper need not carry the sand tag; after the tag check
    // such a hopper would never empty the grab.
    if (isHopper(entering)) {
        emptyIntoHopper();
        return;
    }
    if (!entering.compareTag(pickableObjectTag))
        return;
    if (!sandMode())
        handlePipe(entering);
    else if (hopper)
        takeIntoGrab(entering);
    else
        scoop(entering);
}

bool Pickable::isHopper(const engine::SceneObject& entering) const {
    // Compares the object itself, so a collider on a child of the hopper does not count as the
    // hopper.
    return sandMode() && hopper && hopper.get() == &entering;
}

void Pickable::scoop(engine::SceneObject& piece) {
    if (SoundManager* sound = SoundManager::Instance.get())
        sound->PlayOneShot(clip);
    // The count is taken while the piece is still there, and this one result serves both the
    // used-up test and the bar below.
    const CountedGroup::Count heap = CountedGroup::take(piece, totalPickables, progressBar.get());
    showScoop(piece);
    if (heap.usedUp)
        heapUsedUp(*heap.group);
    if (destroyAfterTime)
        engine::scenes().destroy(piece);
    CountedGroup::showLeft(progressBar.get(), heap, totalPickables);
}

void Pickable::showScoop(const engine::SceneObject& piece) {
    if (!prefabInstance)
        return;
    engine::SceneObject* effect = engine::scenes().instantiate(
        *prefabInstance, piece.transform().position(), glm::quat(1.f, 0.f, 0.f, 0.f));
    if (!effect)
        return;
    // Switched on explicitly, so the copy shows even when the effect it is copied from is kept
    // inactive.
    effect->setActive(true);
    engine::scenes().destroy(*effect, kEffectSeconds);
}

void Pickable::heapUsedUp(engine::SceneObject& heap) {
    // With a hopper only the flag is set, since the last piece is not yet in `carried`;
    // takeIntoGrab counts it first and then runs onHeapGone.
    if (hopper)
        heapGone_ = true;
    else
        completeLevel();
    engine::scenes().destroy(heap);
}

// One grabful at a time: a full grab leaves the rest of the heap alone, and the sand it let go
// into the hopper (an item of `loads`, tagged as sand too) is never scooped back.
void Pickable::takeIntoGrab(engine::SceneObject& piece) {
    // With a capacity of 2, a third piece is ignored until the grab has been emptied. The parent
    // test covers direct children of `loads`.
    if (carried >= capacity || (loads && piece.parent() == loads.get()))
        return;
    scoop(piece);
    ++carried;
    showCarrying(true);
    // The heap's end goes before a full grab. With capacity 2 and a heap of 3, the second piece
    // runs onLoaded and the third runs onHeapGone; had the heap held 2, the second would run
    // onHeapGone alone.
    if (heapGone_)
        onHeapGone.invoke();
    else if (carried >= capacity)
        onLoaded.invoke();
}

void Pickable::emptyIntoHopper() {
    // An empty grab passing through the hopper changes nothing and runs no callback.
    if (carried <= 0)
        return;
    letGo(carried);
    // Cleared only after letGo has used the count, and before onEmptied, so that callback finds a
    // grab ready to scoop again.
    carried = 0;
    showCarrying(false);
    if (!heapGone_)
        onEmptied.invoke();
}

// The sand falls from where it showed in the jaws, the pieces side by side across the grab.
void Pickable::letGo(int pieces) {
    // Without a group to drop from nothing falls, but the caller still empties the grab.
    if (!loads)
        return;
    // The first `carrying` object marks the jaws; with an empty list or an unset first entry the
    // tool's own position is used.
    const engine::SceneObject* jaws = carrying.empty() ? nullptr : carrying.front().get();
    const glm::vec3 from = jaws ? jaws->transform().position() : transform().position();
    const glm::vec3 across = transform().rotation() * glm::vec3(1.f, 0.f, 0.f);
    int placed = 0;
    for (std::size_t i = 0; i < loads->childCount() && placed < pieces; ++i) {
        engine::SceneObject* item = loads->child(i);
        // An active item has already been let go, and one queued for destruction is on its way
        // out, so only waiting items are used. If fewer wait than `pieces`, just those fall.
        if (item->activeSelf() || item->destroyQueued())
            continue;
        // Centres the row on the jaws: two pieces sit at -0.225 and +0.225 m, a single one at 0.
        const float offset = (static_cast<float>(placed) - 0.5f * (pieces - 1)) * kDropSpacing;
        // Moved before it is switched on, so the item starts its fall at the grab and not where it
        // was waiting.
        item->transform().setPosition(from + across * offset);
        item->setActive(true);
        ++placed;
    }
}

void Pickable::showCarrying(bool shown) {
    for (const auto& shownWhileCarrying : carrying)
        engine::setActive(shownWhileCarrying, shown);
}

// Placing wins over picking: a carried pipe touching its placeholder goes in. Anything else —
// another texture, a second pipe while one is carried, a placeholder while empty-handed — is
// ignored.
void Pickable::handlePipe(engine::SceneObject& pipe) {
    engine::MeshRenderer* renderer = lookOf(pipe);
    if (!renderer)
        return;
    engine::Material& look = renderer->material();
    const float mode = look.getFloat("_Mode");
    // This local hides the sand counter of the same name: here it is the pipe on the hook.
    if (engine::SceneObject* carried = pickable.get()) {
        engine::MeshRenderer* carriedLook = lookOf(*carried);
        if (mode == kPlaceholderMode && carriedLook &&
            look.mainTexture == carriedLook->drawnMaterial().mainTexture)
            place(pipe, look);
        return;
    }
    if (mode == kOpaqueMode)
        pick(pipe);
}

void Pickable::place(engine::SceneObject& placeholder, engine::Material& look) {
    // The carried pipe is not moved into place: it is removed, and the placeholder turned solid
    // stands for it. Clearing `pickable` frees the hook for the next pipe.
    engine::scenes().destroy(*pickable);
    pickable.reset();
    SetupMaterialWithBlendMode(look);
    // The placeholder now has the same mode as a loose pipe, so with its tag left on, the empty
    // hook would pick it up again.
    placeholder.setTag("Untagged");
    ++objectCount;
    // With `maxPickables` at 5, the first four pipes run onPlaced and the fifth only completes the
    // level.
    if (objectCount >= maxPickables)
        completeLevel();
    else
        onPlaced.invoke();
}

void Pickable::pick(engine::SceneObject& pipe) {
    // Without an attach point there is nowhere to hang a pipe, so it is left lying and the hook
    // stays empty.
    if (!prefabInstance)
        return;
    pickable = &pipe;
    const engine::Transform& attach = prefabInstance->transform();
    pipe.transform().setPositionAndRotation(attach.position(), attach.rotation());
    // The pipe becomes a sibling of the attach point, not its child, and so follows the same
    // parent.
    pipe.setParent(prefabInstance->parent(), true);
    // The carried pipe's box is off, so placing depends on the placeholder meeting the tool's own
    // volume. Only a box on the pipe object itself is switched off.
    if (auto* box = pipe.getComponent<engine::BoxCollider>())
        box->setEnabled(false);
    onPicked.invoke();
}

void Pickable::completeLevel() {
    if (!onComplete.empty()) {
        onComplete.invoke();
        return;
    }
    // With no event manager and an empty `onComplete`, finishing the task has no effect here.
    if (EventManager* events = EventManager::Instance.get())
        events->LevelCompleteEvent();
}

// The mode written here is the one handlePipe compares, so a finished placeholder no longer
// matches as one. White at full alpha also removes the placeholder's tint and transparency.
void Pickable::SetupMaterialWithBlendMode(engine::Material& material) {
    material.color = engine::Color{1.f, 1.f, 1.f, 1.f};
    material.setFloat("_Mode", kOpaqueMode);
    material.setInt("_SrcBlend", 1);
    material.setInt("_DstBlend", 0);
    material.setInt("_ZWrite", 1);
    material.disableKeyword("_ALPHATEST_ON");
    material.disableKeyword("_ALPHABLEND_ON");
    material.disableKeyword("_ALPHAPREMULTIPLY_ON");
    material.renderQueue = -1;
}

}  // namespace game
