#include "game/machines/StoneCrusher.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"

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
    engine::SceneObject* group = item.parent();
    const int children = group ? static_cast<int>(group->childCount()) : 0;
    if (group && totalPickables <= 0) {
        totalPickables = children - 1;
        showBar();
    }
    if (prefabInstance)
        engine::scenes().instantiate(*prefabInstance, item.transform().position(),
                                     glm::quat(1, 0, 0, 0));
    if (group && children <= 2)
        groupUsedUp(*group);
    if (destroyAfterTime)
        engine::scenes().destroy(item);
    if (group && progressBar && totalPickables > 0)
        progressBar->setFillAmount(std::max(
            (static_cast<float>(children) - 2.f) / static_cast<float>(totalPickables), 0.f));
}

void StoneCrusher::groupUsedUp(engine::SceneObject& group) {
    engine::setActive(endCamera, true);
    invoke("LevelComplete", kEndShotSeconds);
    engine::scenes().destroy(group);
}

void StoneCrusher::LevelComplete() {
    if (EventManager* events = EventManager::Instance.get())
        events->LevelCompleteEvent();
}

void StoneCrusher::showBar() {
    if (progressBar && progressBar->object().parent())
        progressBar->object().parent()->setActive(true);
}

}  // namespace game
