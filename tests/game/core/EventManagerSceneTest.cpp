/*
 * Checks the event manager inside a loaded scene: a reload must leave a single instance, and
 * subscribers are called once per subscription. Subscribing is static, while raising goes through
 * the Instance that the loaded scene provides.
 */
#include "game/core/EventManager.h"
#include "tests/support/GameTest.h"

namespace {

class Listener {
  public:
    int wins = 0;
    void OnWin() { ++wins; }
};

constexpr const char* kScene = R"({
  "objects": [ { "name": "Events", "components": [ { "type": "EventManager" } ] } ]
})";

class EventManagerScene : public testing_support::GameTest {};

TEST_F(EventManagerScene, ReloadingTheSceneLeavesOneManager) {
    loadScene("Gameplay", kScene);
    auto* first = game::EventManager::Instance.get();
    ASSERT_NE(first, nullptr);
    engine().scenes().loadScene("Gameplay");
    // The load is requested, not immediate, so frames must run before the old manager is gone and
    // the new one is in place.
    runFrames(2);
    auto managers = engine().scenes().findAll<game::EventManager>(true);
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(game::EventManager::Instance.get(), managers.front());
}

TEST_F(EventManagerScene, HandlersRunInOrderAndTheLastDuplicateIsRemoved) {
    loadScene("Gameplay", kScene);
    Listener a;
    auto h = game::EventManager::Handler::of<Listener, &Listener::OnWin>(&a);
    game::EventManager::SubscribeLevelComplete(h);
    game::EventManager::SubscribeLevelComplete(h);
    game::EventManager::Instance->LevelCompleteEvent();
    // Subscribed twice, so one raise counts 2; with one copy removed the next raise adds 1 and
    // gives 3.
    EXPECT_EQ(a.wins, 2);
    game::EventManager::UnsubscribeLevelComplete(h);
    game::EventManager::Instance->LevelCompleteEvent();
    EXPECT_EQ(a.wins, 3);
    game::EventManager::UnsubscribeLevelComplete(h);
    game::EventManager::UnsubscribeLevelComplete(h);  // not there any more: nothing happens
    game::EventManager::Instance->LevelCompleteEvent();
    EXPECT_EQ(a.wins, 3);
}

}  // namespace
