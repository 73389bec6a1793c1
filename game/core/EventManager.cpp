/*
 * Keeps one static handler list per level event and calls its entries in the order they were
 * added. Subscribing and unsubscribing need no instance, but raising goes through one, and awake
 * keeps a single live instance. GamePlayManager subscribes while it is enabled, and GameEndCamera
 * is one of the raisers.
 */
#include "game/core/EventManager.h"

#include <algorithm>

#include "engine/platform/Engine.h"

namespace game {

void EventManager::describe(engine::ClassBuilder<EventManager>& c) {
    c.doc("The level-complete and level-failed events of the loaded scene.");
    c.method("LevelCompleteEvent", &EventManager::LevelCompleteEvent, "Raise level complete");
    c.method("LevelFailedEvent", &EventManager::LevelFailedEvent, "Raise level failed");
}

void EventManager::awake() {
    // A destroyed manager reads as absent, so a new scene's manager takes over.
    if (Instance && Instance.get() != this) {
        // The duplicate's whole object goes, with any other components on it, and Instance keeps
        // pointing at the first.
        engine::scenes().destroy(object());
        return;
    }
    Instance = this;
}

// Adding and removing replace the list as a whole, so a list being called is never changed.
void EventManager::add(std::shared_ptr<const List>& list, Handler h) {
    auto next = std::make_shared<List>(*list);
    next->push_back(h);
    list = std::move(next);
}

void EventManager::remove(std::shared_ptr<const List>& list, Handler h) {
    // Searches from the back, so a handler added twice loses its latest entry; one that is not in
    // the list changes nothing.
    auto it = std::find(list->rbegin(), list->rend(), h);
    if (it == list->rend())
        return;
    auto next = std::make_shared<List>(*list);
    // Turns the reverse position into an index for the copy: among three entries a match on the
    // last has distance 3 and index 2, a match on the first has distance 1 and index 0.
    next->erase(next->begin() + (std::distance(it, list->rend()) - 1));
    list = std::move(next);
}

void EventManager::raise(const std::shared_ptr<const List>& list) {
    // Holds the list as it was when the raise began. A handler removed by an earlier one is still
    // called this time, so its target must outlive the raise; one added meanwhile waits for the
    // next.
    const std::shared_ptr<const List> snapshot = list;
    for (const Handler& h : *snapshot)
        h.call(const_cast<void*>(h.target));
}

void EventManager::SubscribeLevelComplete(LevelCompleteAction h) {
    add(OnLevelComplete, h);
}
void EventManager::UnsubscribeLevelComplete(LevelCompleteAction h) {
    remove(OnLevelComplete, h);
}
void EventManager::SubscribeLevelFailed(LevelFailedAction h) {
    add(OnLevelFailed, h);
}
void EventManager::UnsubscribeLevelFailed(LevelFailedAction h) {
    remove(OnLevelFailed, h);
}
std::size_t EventManager::LevelCompleteCount() {
    return OnLevelComplete->size();
}
std::size_t EventManager::LevelFailedCount() {
    return OnLevelFailed->size();
}

void EventManager::LevelCompleteEvent() {
    raise(OnLevelComplete);
}
void EventManager::LevelFailedEvent() {
    raise(OnLevelFailed);
}

void EventManager::ResetForNewRun() {
    Instance.reset();
    OnLevelComplete = std::make_shared<List>();
    OnLevelFailed = std::make_shared<List>();
}

}  // namespace game
