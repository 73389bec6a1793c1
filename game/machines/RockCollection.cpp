/*
 * Counts tagged rocks into a zone and ends the level once the whole group is in. The running count
 * is static, so it adds up over zones, while each zone keeps its own total and label. The static
 * would outlive a level, hence the scene-loaded hook that sets it back to 0.
 */
#include "game/machines/RockCollection.h"

#include <string>

#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "game/core/EventManager.h"

namespace game {

void RockCollection::describe(engine::ClassBuilder<RockCollection>& c) {
    c.doc("Collection zone: counts the group's rocks in, shows how many are left, completes.");
    c.field("_countText", &RockCollection::_countText,
            "Rocks still to bring; its parent is the counter panel");
    c.field("_endCamera", &RockCollection::_endCamera,
            "Closing shot switched on by the last rock; it completes the level. Empty: at once");
    c.field("totalPickables", &RockCollection::totalPickables,
            "Rocks in the group, fixed at the first arrival");
}

void RockCollection::hookLevelReset() {
    // The hook is registered with the scenes of a running engine; without one there is nothing to
    // register with.
    if (!engine::Engine::exists())
        return;
    engine::scenes().addSceneLoadedHook([](engine::Scene&) { ResetForNewRun(); });
}

// A counted rock loses its tag, so one that rolls out and back in counts once.
void RockCollection::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& rock = other.object();
    if (!rock.compareTag("Rock"))
        return;
    if (totalPickables <= 0) {
        // Counted rocks stay under their parent here, so a zone first reached late still reads the
        // full group. A rock without a parent gives 0, and then the first arrival already
        // satisfies the check below.
        totalPickables = rock.parent() ? static_cast<int>(rock.parent()->childCount()) : 0;
        showCounter();
    }
    ++count_;
    // With 5 rocks in the group and 2 counted in other zones, the next arrival makes the count 3
    // and this label shows 2.
    if (_countText)
        _countText->text = std::to_string(totalPickables - count_);
    rock.setTag("");
    if (count_ >= totalPickables)
        groupCollected();
}

// Completing freezes play, so a closing shot has to run before the level completes, not after.
void RockCollection::groupCollected() {
    if (_endCamera) {
        _endCamera->setActive(true);
        return;
    }
    if (EventManager* events = EventManager::Instance.get())
        events->LevelCompleteEvent();
}

void RockCollection::showCounter() {
    if (_countText && _countText->object().parent())
        _countText->object().parent()->setActive(true);
}

}  // namespace game
