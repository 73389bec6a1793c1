/*
 * Schedules one level event when the shot starts and raises it through EventManager after the
 * wait, which is how GamePlayManager learns of the end. With neither flag set nothing is
 * scheduled, and without an event manager the event is dropped.
 */
#include "game/core/GameEndCamera.h"

#include "game/core/EventManager.h"

namespace game {

void GameEndCamera::describe(engine::ClassBuilder<GameEndCamera>& c) {
    c.doc("End-of-level camera shot that raises the level's end after a wait.");
    c.field("levelComplete", &GameEndCamera::levelComplete, "End the level as won");
    c.field("levelFail", &GameEndCamera::levelFail, "End the level as lost");
    c.field("wait", &GameEndCamera::wait, "Seconds of game time before the event");
    c.method("LevelComplete", &GameEndCamera::LevelComplete);
    c.method("LevelFail", &GameEndCamera::LevelFail);
}

void GameEndCamera::start() {
    // The names given to invoke are the ones registered in describe, so renaming a method means
    // changing both.
    if (levelComplete)
        invoke("LevelComplete", wait);
    else if (levelFail)
        invoke("LevelFail", wait);
}

void GameEndCamera::LevelComplete() {
    if (EventManager* events = EventManager::Instance.get())
        events->LevelCompleteEvent();
}

void GameEndCamera::LevelFail() {
    if (EventManager* events = EventManager::Instance.get())
        events->LevelFailedEvent();
}

}  // namespace game
