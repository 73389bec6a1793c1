/*
 * Tests the win and loss events, first on bare managers and then through scenes that are loaded
 * and reloaded. Handlers append a word to one shared list, so comparing that list checks who was
 * called, how often and in what order. The subscriber lists are static and outlast any manager,
 * which is why the state is reset before and after each test. The scene tests add a listener that
 * subscribes while enabled, to show that reloads and disabling keep the lists in step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "game/GameComponents.h"
#include "game/core/EventManager.h"
#include "tests/support/AssetFolder.h"

namespace game {
namespace {

// Shared by all the handlers here, so it has to be cleared before each sequence that is compared.
std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}

// Two methods on one object make it possible to tell handlers apart by method as well as by
// object; the second marks its entry with a plus sign.
struct Ear {
    std::string name;
    void Heard() { calls().push_back(name); }
    void HeardTwice() { calls().push_back(name + "+"); }
};

EventManager::Handler heard(Ear& e) {
    return EventManager::Handler::of<Ear, &Ear::Heard>(&e);
}
EventManager::Handler heardTwice(Ear& e) {
    return EventManager::Handler::of<Ear, &Ear::HeardTwice>(&e);
}

// Listens the way the level manager does: subscribed while enabled.
class LevelListener : public engine::Component {
  public:
    void onEnable() override {
        EventManager::SubscribeLevelComplete(complete());
        EventManager::SubscribeLevelFailed(failed());
    }
    void onDisable() override {
        EventManager::UnsubscribeLevelComplete(complete());
        EventManager::UnsubscribeLevelFailed(failed());
    }
    void Won() { calls().push_back("won"); }
    void Lost() { calls().push_back("lost"); }
    static void describe(engine::ClassBuilder<LevelListener>&) {}

  private:
    // Built afresh for both subscribing and unsubscribing. This works because handlers compare by
    // object and method, so the second one equals the first.
    EventManager::Handler complete() {
        return EventManager::Handler::of<LevelListener, &LevelListener::Won>(this);
    }
    EventManager::Handler failed() {
        return EventManager::Handler::of<LevelListener, &LevelListener::Lost>(this);
    }
};

class EventManagerTest : public ::testing::Test {
  protected:
    // The component types must be registered before a scene names them. LevelListener exists in
    // these tests alone, so it is added by hand.
    void SetUp() override {
        registerGameComponents();
        engine::Registry::global().add<LevelListener>("LevelListener");
        resetGameState();
        calls().clear();
    }
    void TearDown() override { resetGameState(); }
};

// Order shows which duplicate went: taking one a from a, b, a must leave a, b, whereas removing
// the first would leave b, a.
TEST_F(EventManagerTest, UnsubscribeRemovesTheLastEqualHandlerOnly) {
    Ear a{"a"}, b{"b"};
    struct Case {
        const char* what;
        std::vector<EventManager::Handler> subscribe, unsubscribe;
        std::vector<std::string> raised;
    } cases[] = {
        {"duplicates are kept", {heard(a), heard(a)}, {}, {"a", "a"}},
        {"the last occurrence goes", {heard(a), heard(b), heard(a)}, {heard(a)}, {"a", "b"}},
        {"twice takes both", {heard(a), heard(b), heard(a)}, {heard(a), heard(a)}, {"b"}},
        {"same object, other method", {heard(a), heardTwice(a)}, {heard(a)}, {"a+"}},
        {"same method, other object", {heard(a)}, {heard(b)}, {"a"}},
        {"nothing to remove", {}, {heard(a)}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the static lists, so without this reset the handlers left by one case
        // would be called in the next.
        resetGameState();
        calls().clear();
        for (const auto& h : c.subscribe)
            EventManager::SubscribeLevelComplete(h);
        for (const auto& h : c.unsubscribe)
            EventManager::UnsubscribeLevelComplete(h);
        // Created after the subscriptions, which shows that subscribing needs no manager to exist.
        EventManager manager;
        manager.LevelCompleteEvent();
        EXPECT_EQ(calls(), c.raised);
        EXPECT_EQ(EventManager::LevelCompleteCount(), c.raised.size());
        EXPECT_EQ(EventManager::LevelFailedCount(), 0u) << "the two events keep separate lists";
    }
}

TEST_F(EventManagerTest, RaisingWithNoSubscriberDoesNothingAndSaysNothing) {
    engine::Engine engine;
    auto& o = engine::scenes().createObject("Events");
    auto* manager = o.addComponent<EventManager>();
    // Taken after the set-up, so that lines logged while creating the object do not count.
    const std::size_t lines = engine::Log::lineCount();
    manager->LevelCompleteEvent();
    manager->LevelFailedEvent();
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(engine::Log::lineCount(), lines);
}

// A handler that changes the lists while the event is being raised: this raise still calls the
// list as it was, the next raise sees the change.
TEST_F(EventManagerTest, HandlersChangingTheListDuringARaiseDoNotDisturbIt) {
    // Static because a member function of a local class cannot use an automatic variable of the
    // enclosing function.
    static Ear late{"late"};
    struct Changer {
        void Heard() {
            calls().push_back("changer");
            // The list goes from changer, after to after, late. The raise in progress still calls
            // the first pair, so late stays silent until the next one.
            EventManager::UnsubscribeLevelComplete(
                EventManager::Handler::of<Changer, &Changer::Heard>(this));
            EventManager::SubscribeLevelComplete(heard(late));
        }
    } changer;
    Ear after{"after"};
    EventManager::SubscribeLevelComplete(
        EventManager::Handler::of<Changer, &Changer::Heard>(&changer));
    EventManager::SubscribeLevelComplete(heard(after));
    EventManager manager;
    manager.LevelCompleteEvent();
    EXPECT_EQ(calls(), (std::vector<std::string>{"changer", "after"}));
    calls().clear();
    manager.LevelCompleteEvent();
    EXPECT_EQ(calls(), (std::vector<std::string>{"after", "late"}));
}

class EventManagerInScenes : public EventManagerTest {
  protected:
    void SetUp() override {
        EventManagerTest::SetUp();
        engine::Log::setEcho(false);
        // The spare manager stands last, so the one on Event Manager takes the Instance first and
        // the spare finds it occupied.
        assets.scene("Gameplay", R"({ "objects": [
            { "name": "Event Manager", "components": [ { "type": "EventManager" } ] },
            { "name": "Level Manager", "components": [ { "type": "LevelListener" } ] },
            { "name": "Spare Events", "components": [ { "type": "EventManager" } ] } ] })");
        engine = std::make_unique<engine::Engine>(engine::Engine::Options{assets.path()});
    }
    void TearDown() override {
        // The engine and its scene objects go before the base class resets the static state, so
        // nothing from the scene is left to touch the lists afterwards.
        engine.reset();
        engine::Log::setEcho(true);
        EventManagerTest::TearDown();
    }

    // Declared before the engine, so it is destroyed after it and the folder outlives its user.
    engine::testing::AssetFolder assets;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(EventManagerInScenes, ReloadingLeavesOneManagerAndOneSubscriptionEach) {
    ASSERT_TRUE(engine::scenes().loadSceneNow("Gameplay"));
    for (int load = 0; load < 3; ++load) {
        // A Ref turns false once its object is destroyed, where a raw pointer would dangle and
        // could not be tested.
        engine::Ref<EventManager> previous = EventManager::Instance;
        engine::scenes().loadScene("Gameplay");
        engine->runFrame(1.0 / 60);
        engine->runFrame(1.0 / 60);
        EXPECT_FALSE(previous) << "the old scene's manager went with it";
        ASSERT_TRUE(EventManager::Instance);
        EXPECT_EQ(&EventManager::Instance->object(), engine::scenes().find("Event Manager"));
        EXPECT_EQ(engine::scenes().find("Spare Events"), nullptr) << "the duplicate removed itself";
        EXPECT_EQ(engine::scenes().findAll<EventManager>(true).size(), 1u);
        // Each reload destroys one listener and creates another; a missed unsubscribe would make
        // this count grow with the loop.
        EXPECT_EQ(EventManager::LevelCompleteCount(), 1u);
        EXPECT_EQ(EventManager::LevelFailedCount(), 1u);
    }
    EventManager::Instance->LevelCompleteEvent();
    EventManager::Instance->LevelFailedEvent();
    // One entry each, although the scene has been loaded four times by now.
    EXPECT_EQ(calls(), (std::vector<std::string>{"won", "lost"}));
}

TEST_F(EventManagerInScenes, EventWhileTheListenerIsDisabledHasNoEffect) {
    ASSERT_TRUE(engine::scenes().loadSceneNow("Gameplay"));
    auto* listener = engine::scenes().find("Level Manager")->getComponent<LevelListener>();
    listener->setEnabled(false);  // a cut-scene switches the level manager off
    EventManager::Instance->LevelCompleteEvent();
    EXPECT_TRUE(calls().empty());
    listener->setEnabled(true);
    EventManager::Instance->LevelCompleteEvent();
    // Exactly one entry: the event raised while disabled is not delivered late, and enabling again
    // subscribes once.
    EXPECT_EQ(calls(), (std::vector<std::string>{"won"}));
}

}  // namespace
}  // namespace game
