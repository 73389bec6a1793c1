/*
 * Takes tagged items that enter, with a sound and an effect for each, and ends the level when
 * their group is used up. CountedGroup does the counting, and the Count it returns drives both the
 * ending and the progress bar. The ending shows a camera, removes the group and raises the
 * completion event after a delay. Sound, effect and event manager are each optional, and counting
 * goes on without them.
 */
#include "game/machines/StoneCrusher.h"

#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/machines/CountedGroup.h"

namespace game {

void StoneCrusher::describe(engine::ClassBuilder<StoneCrusher>& c) {
    c.doc("Crusher: takes the group's rocks, shows progress, ends with an end camera.");
    c.field("destroyAfterTime", &StoneCrusher::destroyAfterTime, "Destroy each item that enters");
    c.field("itemTag", &StoneCrusher::itemTag, "Tag of the items taken");
    c.field("prefabInstance", &StoneCrusher::prefabInstance, "Effect spawned at each item");
    c.field("clip", &StoneCrusher::clip, "Played once per item");
    c.field("progressBar", &StoneCrusher::progressBar, "Group progress; its parent is the panel");
    c.field("endCamera", &StoneCrusher::endCamera, "Shown when the group is used up");
    c.field("totalPickables", &StoneCrusher::totalPickables, "Group size, fixed at the first item");
    c.method("LevelComplete", &StoneCrusher::LevelComplete, "Raise the level-complete event");
}

// The item still counts among its group's children throughout; it leaves at the end of the frame.
void StoneCrusher::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& item = other.object();
    if (!item.compareTag(itemTag))
        return;
    if (SoundManager* sound = SoundManager::Instance.get())
        sound->PlayOneShot(clip);
    // Taken before anything is destroyed, so the steps below work from one count of the group.
    const CountedGroup::Count group = CountedGroup::take(item, totalPickables, progressBar.get());
    // The identity rotation keeps the effect upright however the item has tumbled.
    if (prefabInstance)
        engine::scenes().instantiate(*prefabInstance, item.transform().position(),
                                     glm::quat(1, 0, 0, 0));
    if (group.usedUp)
        groupUsedUp(*group.group);
    // Acts as a plain switch with no delay of its own: when it is off, the item stays in the scene
    // after being counted.
    if (destroyAfterTime)
        engine::scenes().destroy(item);
    // The bar is drawn from the count taken above, so the destroy requests just made don't alter
    // what it shows.
    CountedGroup::showLeft(progressBar.get(), group, totalPickables);
}

void StoneCrusher::groupUsedUp(engine::SceneObject& group) {
    engine::setActive(endCamera, true);
    // The delayed call belongs to this component, not to the group destroyed next, so the crusher
    // must not sit beneath that group.
    invoke("LevelComplete", kEndShotSeconds);
    engine::scenes().destroy(group);
}

void StoneCrusher::LevelComplete() {
    if (EventManager* events = EventManager::Instance.get())
        events->LevelCompleteEvent();
}

}  // namespace game
