/*
 * Runs scene loads through a real engine and checks which objects survive, at what point in a
 * frame the switch happens, and what a failed load leaves in place. The fixture writes small JSON
 * scenes, registers the component types they name, and then builds the engine over that folder.
 * Traced components record their callbacks in a shared trace under their label, and the tests
 * count entries such as "keeper.awake". The singletons and the item counter are statics that
 * outlive a test, so they have to be reset before use.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Trace.h"

namespace engine {
namespace {

using testing::countOf;
using testing::note;
using testing::Scripted;
using testing::trace;
using testing::Traced;
using testing::traceOf;
using Lines = std::vector<std::string>;

constexpr double kFrame = 1.0 / 60;

// A run-wide singleton kept across loads: the first one keeps the role, later ones remove
// themselves (the sound manager and the ad layer work like this).
class Keeper : public Traced {
  public:
    static inline Ref<Keeper> Instance;
    void awake() override {
        // The base call comes before the duplicate check so that a copy about to be removed is
        // still recorded; the reload test counts those awakes too.
        Traced::awake();
        // A reloaded scene brings its own copy, which finds another holder here and gives up
        // before it can touch Instance. The identity test keeps the holder from removing itself.
        if (Instance && Instance.get() != this) {
            scenes().destroy(object());
            return;
        }
        Instance = this;
        // Without this the object would go with its scene, the reference would read as empty, and
        // the next scene's copy would take the role.
        scenes().dontDestroyOnLoad(object());
    }
    static void describe(ClassBuilder<Keeper>& c) { describeLabel(c); }
};

// A singleton of one scene: each new scene's copy takes over (the event manager works like this).
class SceneSingleton : public Traced {
  public:
    static inline Ref<SceneSingleton> Instance;
    void awake() override {
        Traced::awake();
        // Nothing protects this object from a load, so the old holder is destroyed and the
        // reference reads false before the new copy wakes. The branch therefore catches only a
        // second copy alive at the same time.
        if (Instance && Instance.get() != this) {
            scenes().destroy(object());
            return;
        }
        Instance = this;
    }
    static void describe(ClassBuilder<SceneSingleton>& c) { describeLabel(c); }
};

// Counts the items of a level in a counter that lives for the run but belongs to one level.
class LevelItem : public Component {
  public:
    static inline int collected = 0;
    static inline std::vector<int> seenAtAwake;
    // Stores the count before raising it: the two rocks of a level record 0 and 1 and leave 2, so
    // a second load without a reset would record 2 and 3.
    void awake() override { seenAtAwake.push_back(collected++); }
    static void describe(ClassBuilder<LevelItem>&) {}
};

class SceneLoading : public ::testing::Test {
  protected:
    void SetUp() override {
        Traced::registerClass();
        Registry::global().add<Keeper>("Keeper");
        Registry::global().add<SceneSingleton>("SceneSingleton");
        Registry::global().add<LevelItem>("LevelItem");
        // The previous test's engine is gone but the statics remain, so each test starts with both
        // roles unfilled.
        Keeper::Instance.reset();
        SceneSingleton::Instance.reset();
        Log::setEcho(false);
        trace().clear();
        // Sound stands before Screen, so the duplicate Keeper asks for its own removal while later
        // objects of the same scene still have to wake.
        assets.scene("Menu", R"({ "objects": [
            { "name": "Sound", "components": [ { "type": "Keeper", "label": "keeper" } ] },
            { "name": "Events", "components": [ { "type": "SceneSingleton", "label": "events" } ] },
            { "name": "Screen", "components": [ { "type": "Traced", "label": "screen" } ] } ] })");
        assets.scene("Level", R"({ "objects": [
            { "name": "Rocks", "children": [
                { "name": "Rock1", "components": [ { "type": "LevelItem" } ] },
                { "name": "Rock2", "components": [ { "type": "LevelItem" } ] } ] },
            { "name": "Level Manager", "components": [ { "type": "Traced", "label": "level" } ] }
        ] })");
        engine = std::make_unique<Engine>(Engine::Options{assets.path()});
        // Position in this list is the build index: Menu is 0 and Level is 1, which is what
        // loadScene(1) relies on.
        scenes().setBuildList({"Menu", "Level"});
    }
    void TearDown() override {
        // The engine is shut down before the log is read, so lines written during shutdown are
        // part of the dump below.
        engine.reset();
        Log::setEcho(true);
        // Echo is off while a test runs, so a failing test prints the captured log here; it must
        // happen before the clear.
        if (HasFailure()) {
            for (const auto& line : Log::lines())
                std::fprintf(stderr, "log: %s\n", line.text.c_str());
        }
        Log::clear();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->runFrame(kFrame);
    }

    testing::AssetFolder assets;
    std::unique_ptr<Engine> engine;
};

TEST_F(SceneLoading, KeptSingletonStaysOneAcrossReloadsAndTheRestOfTheSceneStillWakes) {
    ASSERT_TRUE(scenes().loadSceneNow("Menu"));
    // Kept as a bare address for comparison only: after every reload the role must still belong to
    // this very object, not to an equal one.
    Keeper* first = Keeper::Instance.get();
    ASSERT_NE(first, nullptr);
    for (int load = 0; load < 3; ++load) {
        scenes().loadScene("Menu");
        // The switch comes at the end of the first frame. The second runs with the new scene in
        // place, giving a leftover duplicate the chance to start and be noticed.
        frames(2);
        EXPECT_EQ(scenes().findAll<Keeper>().size(), 1u);
        EXPECT_EQ(Keeper::Instance.get(), first);
        EXPECT_EQ(&Keeper::Instance->object(), scenes().find("Sound"));
    }
    // One immediate load plus three reloads make four awakes; the three copies are destroyed,
    // leaving one start.
    EXPECT_EQ(countOf("keeper.awake"), 4u);
    EXPECT_EQ(countOf("keeper.start"), 1u) << "duplicates never start";
    EXPECT_EQ(countOf("keeper.onDestroy"), 3u);
    EXPECT_EQ(countOf("screen.awake"), 4u) << "the objects after the singleton wake every load";
    EXPECT_EQ(countOf("events.awake"), 4u);
}

TEST_F(SceneLoading, SceneSingletonIsReplacedByTheNextScenesOwn) {
    ASSERT_TRUE(scenes().loadSceneNow("Menu"));
    // This reference follows the object, not the static, so it turns false when the old holder
    // dies even though Instance has moved on to the new one.
    Ref<SceneSingleton> old = SceneSingleton::Instance;
    scenes().loadScene("Menu");
    EXPECT_TRUE(old) << "nothing changes before the end of the frame";
    frames(1);
    EXPECT_FALSE(old);
    ASSERT_TRUE(SceneSingleton::Instance);
    EXPECT_EQ(scenes().findAll<SceneSingleton>().size(), 1u);
    EXPECT_EQ(countOf("events.onDestroy"), 1u);
}

TEST_F(SceneLoading, LevelCountersResetByTheLoadHookBeforeTheLevelWakes) {
    // The hook runs once the new scene is known but before its components wake. Run any later, it
    // would let the rocks continue from the last load's count.
    scenes().addSceneLoadedHook([](Scene& scene) {
        if (scene.name() == "Level")
            LevelItem::collected = 0;
    });
    // Other tests load Level as well, so both statics may hold leftovers from them.
    LevelItem::collected = 0;
    LevelItem::seenAtAwake.clear();
    for (int load = 0; load < 3; ++load) {
        scenes().loadScene(1);
        frames(1);
    }
    // Three loads of two rocks each; without the hook the list would run from 0 to 5.
    EXPECT_EQ(LevelItem::seenAtAwake, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(scenes().activeScene()->buildIndex(), 1);
}

TEST_F(SceneLoading, SingleModeLoadSwitchesAfterTheCurrentFrame) {
    ASSERT_TRUE(scenes().loadSceneNow("Menu"));
    frames(1);
    // Drops what Menu recorded while loading and in its first frame, so the lateUpdate count below
    // covers just the two frames that follow.
    trace().clear();
    auto& watcher = testing::addTraced<Scripted>(scenes().createObject("Watcher"), "watcher");
    frames(1);
    std::string sceneAtLate;
    watcher.onUpdate = [&] {
        watcher.onUpdate = nullptr;
        scenes().loadScene("Level");
    };
    // Late update follows update in the same frame, so it shows whether the load requested in
    // update has already switched scenes.
    watcher.onLateUpdate = [&] { sceneAtLate = scenes().activeSceneName(); };
    frames(1);
    EXPECT_EQ(sceneAtLate, "Menu");
    EXPECT_EQ(scenes().activeSceneName(), "Level");
    EXPECT_EQ(traceOf("screen").back(), "onDestroy");
    EXPECT_EQ(countOf("screen.lateUpdate"), 2u) << "the old scene finished its last frame";
}

TEST_F(SceneLoading, AsyncLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    ASSERT_TRUE(scenes().loadSceneNow("Menu"));
    auto load = scenes().loadSceneAsync("Level");
    // Set before any frame runs, so the load has no chance to activate on its own.
    load->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        frames(1);
        progress.push_back(load->progress());
    }
    // Equal neighbours count as sorted, so progress may stand still at 0.9 but must not fall back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.front(), 0.f);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(scenes().activeSceneName(), "Menu");

    auto& allower = testing::addTraced<Scripted>(scenes().createObject("Allower"), "allower");
    // Lets the new object wake and start before its callbacks are set, so that the next frame is
    // an ordinary one for it.
    frames(1);
    std::string sceneAtLate;
    allower.onUpdate = [&] {
        allower.onUpdate = nullptr;
        load->allowSceneActivation = true;
    };
    allower.onLateUpdate = [&] { sceneAtLate = scenes().activeSceneName(); };
    frames(1);
    EXPECT_EQ(sceneAtLate, "Menu");
    EXPECT_EQ(scenes().activeSceneName(), "Level") << "switched at the end of that same frame";
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.f);
    EXPECT_FALSE(load->failed());
}

TEST_F(SceneLoading, LoadingASceneThatIsNotThereIsReportedAndChangesNothing) {
    ASSERT_TRUE(scenes().loadSceneNow("Menu"));
    // Limits the log search to lines written from here on.
    const std::size_t before = Log::lineCount();
    auto load = scenes().loadSceneAsync("Nowhere");
    // The build list has two entries, so 7 is out of range. This call returns no handle to ask,
    // which is why its failure is looked up in the log, while the async one reports through
    // failed().
    scenes().loadScene(7);
    frames(2);
    EXPECT_TRUE(load->failed());
    EXPECT_TRUE(Log::contains("there is no scene with build index 7", before));
    EXPECT_EQ(scenes().activeSceneName(), "Menu");
}

// A scene file that turns out to be broken when the switch comes: the load says it failed, so a
// loading screen can tell, and the old scene carries on.
TEST_F(SceneLoading, AsyncLoadOfABrokenSceneReportsTheFailure) {
    // The text is valid JSON and the file exists; what breaks the load is a component type that
    // was not registered.
    assets.scene("Broken",
                 R"({ "objects": [ { "name": "X", "components": [ { "type": "Nope" } ] } ] })");
    ASSERT_TRUE(scenes().loadSceneNow("Menu"));
    auto load = scenes().loadSceneAsync("Broken");
    frames(6);
    // Done means finished, not succeeded: callers have to look at failed() as well.
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    EXPECT_EQ(scenes().activeSceneName(), "Menu");
    EXPECT_NE(scenes().find("Screen"), nullptr);
}

// Callbacks of a scene that is going away may still spawn things; the unload must not trip over
// the new objects, and they go with their scene without waking.
TEST_F(SceneLoading, SpawningWhileTheSceneUnloadsIsSafe) {
    // The fixture does not register Scripted, and the scene below names it in its JSON.
    Scripted::registerClass();
    assets.scene("Spawny", R"({ "objects": [
        { "name": "A", "components": [ { "type": "Scripted", "label": "a" } ] },
        { "name": "B", "components": [ { "type": "Traced", "label": "b" } ] } ] })");
    ASSERT_TRUE(scenes().loadSceneNow("Spawny"));
    auto* a = scenes().find("A")->getComponent<Scripted>();
    // Adds twenty objects while the scene that would own them is being taken down.
    a->onDisabled = [] {
        for (int i = 0; i < 20; ++i)
            scenes().createObject("Debris").addComponent<Traced>();
    };
    a->onDestroyed = [] { scenes().createObject("Smoke"); };
    scenes().loadScene("Menu");
    frames(2);
    EXPECT_EQ(scenes().activeSceneName(), "Menu");
    EXPECT_EQ(scenes().find("Debris"), nullptr);
    EXPECT_EQ(scenes().find("Smoke"), nullptr);
    // Spawning during the unload must neither skip an original object nor destroy it twice.
    EXPECT_EQ(countOf("a.onDestroy"), 1u);
    EXPECT_EQ(countOf("b.onDestroy"), 1u);
    EXPECT_EQ(countOf("traced.awake"), 0u) << "nothing wakes in a scene that is going";
}

}  // namespace
}  // namespace engine
