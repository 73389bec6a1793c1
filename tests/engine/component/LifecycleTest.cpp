/*
 * Checks when component callbacks arrive: traced components write a line per callback into a
 * shared trace, which is then compared with the expected story. A test builds objects, changes
 * their flags or runs frames by hand, and reads back the full trace or the lines of one label.
 * Adding a component to an active object wakes and enables it inside the call, while its start
 * waits for a frame's starts, and many expectations rest on that split.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Engine.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Trace.h"

namespace engine {
namespace {

using testing::note;
using testing::trace;
using testing::Traced;
using Lines = std::vector<std::string>;

// Shorter than the 0.02 second physics step, so a frame of this length may pass without a
// fixedUpdate; the test using it counts starts and updates instead.
constexpr double kFrame = 1.0 / 60;
constexpr double kFixedFrame = 0.02;  // exactly one physics step a frame

// Only wakes and enables: none of the per-frame callbacks.
class Quiet : public Component {
  public:
    void awake() override { note("quiet.awake"); }
    static void describe(ClassBuilder<Quiet>&) {}
};

// Adds a traced component to its own object from inside one of the frame's phases, the way a
// machine switches on a part of itself from a timed call or a physics step.
class LateJoiner : public Component {
  public:
    std::string when;
    void fixedUpdate() override { joinIf("fixedUpdate"); }
    void update() override { joinIf("update"); }
    void Join() { joinIf("timed"); }
    static void describe(ClassBuilder<LateJoiner>& c) { c.method("Join", &LateJoiner::Join); }

  private:
    // The three entry points funnel through here, and the one named in when acts. The done_ flag
    // limits it to one addition, since update and fixedUpdate come round again in later frames.
    void joinIf(const std::string& phase) {
        if (phase != when || done_)
            return;
        done_ = true;
        // The new component wakes inside addComponent, before the label is assigned, so its awake
        // and onEnable are noted under the default label and the late- label begins with what
        // follows.
        object().addComponent<Traced>()->label = "late-" + when;
    }
    bool done_ = false;
};

// Destroys its own object as soon as it wakes (a duplicate of a run-wide singleton does this).
class SelfDestroyer : public Traced {
  public:
    void awake() override {
        Traced::awake();
        scenes().destroy(object());
    }
    static void describe(ClassBuilder<SelfDestroyer>&) {}
};

class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        Traced::registerClass();
        Registry::global().add<Quiet>("Quiet");
        Registry::global().add<LateJoiner>("LateJoiner");
        Registry::global().add<SelfDestroyer>("SelfDestroyer");
        trace().clear();
    }

    // The label is set after the component is added, so on an active object awake and onEnable
    // would be noted under the default label. Callers deactivate the object first so that those
    // two lines carry the label.
    Traced& traced(SceneObject& o, const std::string& label) {
        auto* t = o.addComponent<Traced>();
        t->label = label;
        return *t;
    }

    Engine engine;
};

TEST_F(Lifecycle, WakeEnableStartThenFrameCallbacksInFrameOrder) {
    auto& o = scenes().createObject("o");
    o.addComponent<Traced>();
    engine.runFrame(kFixedFrame);
    engine.runFrame(kFixedFrame);
    EXPECT_EQ(testing::traceOf("traced"),
              (Lines{"awake", "onEnable", "start", "fixedUpdate", "update", "lateUpdate",
                     "fixedUpdate", "update", "lateUpdate"}));
}

TEST_F(Lifecycle, ActivationAndEnableChangesCallExactlyTheMatchingCallbacks) {
    auto& parent = scenes().createObject("parent");
    auto& child = scenes().createObject("child", &parent);
    parent.setActive(false);
    Traced& c = traced(child, "c");
    EXPECT_TRUE(trace().empty()) << "an inactive object does not wake its components";

    // The steps share one parent and child, and each begins in the state the previous one left, so
    // their order cannot change without changing the expected lines.
    struct Step {
        const char* what;
        std::function<void()> act;
        Lines expect;
    } steps[] = {
        {"first activation wakes", [&] { parent.setActive(true); }, {"c.awake", "c.onEnable"}},
        {"deactivating the parent", [&] { parent.setActive(false); }, {"c.onDisable"}},
        {"second activation: no second awake", [&] { parent.setActive(true); }, {"c.onEnable"}},
        {"disable", [&] { c.setEnabled(false); }, {"c.onDisable"}},
        {"disable twice", [&] { c.setEnabled(false); }, {}},
        {"deactivate while disabled", [&] { child.setActive(false); }, {}},
        {"enable while inactive", [&] { c.setEnabled(true); }, {}},
        {"activate again", [&] { child.setActive(true); }, {"c.onEnable"}},
        {"own flag off under an inactive parent",
         [&] {
             // Parent off gives onDisable; child off adds nothing because it is already inactive;
             // parent on adds nothing because the child's own flag now holds it back. The three
             // calls together leave one line.
             parent.setActive(false);
             child.setActive(false);
             parent.setActive(true);
         },
         {"c.onDisable"}},
        {"own flag back on", [&] { child.setActive(true); }, {"c.onEnable"}},
    };
    for (const auto& step : steps) {
        trace().clear();
        step.act();
        EXPECT_EQ(trace(), step.expect) << step.what;
    }
}

TEST_F(Lifecycle, DisabledComponentWakesButWaitsForItsStartAndGetsNoFrameCallbacks) {
    auto& o = scenes().createObject("o");
    auto* c = o.addComponent<Traced>();
    // The component has already woken and been enabled by now, which is why an onEnable and
    // onDisable pair appears even though no frame callback does.
    c->setEnabled(false);
    for (int i = 0; i < 3; ++i)
        engine.runFrame(kFixedFrame);
    EXPECT_EQ(trace(), (Lines{"traced.awake", "traced.onEnable", "traced.onDisable"}));

    trace().clear();
    c->setEnabled(true);
    engine.runFrame(kFixedFrame);
    EXPECT_EQ(trace(), (Lines{"traced.onEnable", "traced.start", "traced.fixedUpdate",
                              "traced.update", "traced.lateUpdate"}));

    // The disabled frame adds no frame callbacks and the next one gives a single update, so the
    // counts below tell a resumed component from a restarted one.
    trace().clear();
    c->setEnabled(false);
    engine.runFrame(kFixedFrame);
    c->setEnabled(true);
    engine.runFrame(kFixedFrame);
    EXPECT_EQ(testing::countOf("traced.start"), 0u) << "start runs once in a component's life";
    EXPECT_EQ(testing::countOf("traced.update"), 1u);
}

TEST_F(Lifecycle, ObjectDeactivatedBeforeItsFirstFrameStartsWhenActivatedAgain) {
    auto& o = scenes().createObject("o");
    o.addComponent<Traced>();
    // Deactivated while its start is still pending: the start is held over, neither dropped nor
    // delivered to an inactive object.
    o.setActive(false);
    engine.runFrame(kFrame);
    EXPECT_EQ(testing::countOf("traced.start"), 0u);
    o.setActive(true);
    engine.runFrame(kFrame);
    EXPECT_EQ(testing::countOf("traced.start"), 1u);
    EXPECT_EQ(testing::countOf("traced.update"), 1u);
}

TEST_F(Lifecycle, ClassWithoutFrameCallbacksIsOnNoList) {
    auto& lifecycle = engine.lifecycle();
    for (int i = 0; i < 3; ++i)
        scenes().createObject("quiet").addComponent<Quiet>();
    EXPECT_EQ(testing::countOf("quiet.awake"), 3u);
    for (auto list : {ComponentLifecycle::Update, ComponentLifecycle::FixedUpdate,
                      ComponentLifecycle::LateUpdate}) {
        EXPECT_EQ(lifecycle.listSize(list), 0u);
    }

    auto& o = scenes().createObject("busy");
    auto* c = o.addComponent<Traced>();
    EXPECT_EQ(lifecycle.listSize(ComponentLifecycle::Update), 1u);
    EXPECT_EQ(lifecycle.listSize(ComponentLifecycle::FixedUpdate), 1u);
    EXPECT_EQ(lifecycle.listSize(ComponentLifecycle::LateUpdate), 1u);
    c->setEnabled(false);
    EXPECT_EQ(lifecycle.listSize(ComponentLifecycle::Update), 0u);
    c->setEnabled(true);
    // Enabled again first, so that the drop from one to zero here comes from the deactivation
    // alone.
    o.setActive(false);
    EXPECT_EQ(lifecycle.listSize(ComponentLifecycle::Update), 0u);
}

// A component switched on in the middle of a frame has its start at the next frame's starts and
// no frame callback before it, whichever phase switched it on.
TEST_F(Lifecycle, ComponentAddedMidFrameGetsNoFrameCallbackBeforeItsStart) {
    for (const char* when : {"fixedUpdate", "update", "timed"}) {
        SCOPED_TRACE(when);
        trace().clear();
        auto& o = scenes().createObject(when);
        auto* joiner = o.addComponent<LateJoiner>();
        joiner->when = when;
        // Queued in each of the three cases, but joinIf ignores the timed call unless when is
        // "timed". The name must match the one given in describe.
        joiner->invoke("Join", 0.f);
        engine.runFrame(kFixedFrame);
        engine.runFrame(kFixedFrame);
        engine.runFrame(kFixedFrame);
        const Lines story = testing::traceOf(std::string("late-") + when);
        ASSERT_FALSE(story.empty());
        EXPECT_EQ(story.front(), "start");
        scenes().destroy(o);
    }
}

// A duplicate singleton destroys its own object while it wakes; the parts of that object that
// woke before it are gone too and must not start or run in the next frame.
TEST_F(Lifecycle, ObjectDestroyedWhileWakingNeverStartsOrUpdates) {
    // Kept inactive until the three components are in place. On an active object the destroyer
    // would wake, and destroy the object, inside its own addComponent call, before the last one
    // was added.
    auto& o = scenes().createObject("duplicate");
    o.setActive(false);
    traced(o, "first");
    o.addComponent<SelfDestroyer>()->label = "destroyer";
    traced(o, "after");
    o.setActive(true);
    engine.runFrame(kFixedFrame);
    engine.runFrame(kFixedFrame);
    // Components wake in the order they were added, each enabled right after its own awake. The
    // first had gone through both, so it gets the matching onDisable and onDestroy; the destroyer
    // was never enabled and gets onDestroy alone.
    EXPECT_EQ(testing::traceOf("first"), (Lines{"awake", "onEnable", "onDisable", "onDestroy"}));
    EXPECT_EQ(testing::traceOf("destroyer"), (Lines{"awake", "onDestroy"}));
    EXPECT_TRUE(testing::traceOf("after").empty()) << "it never woke";
}

// The app going to the background and back, and closing: only what is switched on hears it, and
// closing is heard once before everything unloads.
class AppWatcher : public Traced {
  public:
    void onBackToForeground() override { note(label + ".back"); }
    void onApplicationQuit() override { note(label + ".quit"); }
    static void describe(ClassBuilder<AppWatcher>&) {}
};

TEST(LifecycleOfTheApp, ForegroundAndQuitReachWhatIsSwitchedOn) {
    trace().clear();
    {
        // Scoped so that the engine is destroyed before the trace is read; the second shutdown and
        // the destructor must add no further lines.
        Engine engine;
        auto& on = scenes().createObject("On");
        testing::addTraced<AppWatcher>(on, "on");
        auto& off = scenes().createObject("Off");
        testing::addTraced<AppWatcher>(off, "off").setEnabled(false);
        auto& asleep = scenes().createObject("Asleep");
        asleep.setActive(false);
        testing::addTraced<AppWatcher>(asleep, "asleep");
        engine.notifyBackToForeground();
        engine.shutdown();
        engine.shutdown();
    }
    EXPECT_EQ(testing::traceOf("on"),
              (Lines{"awake", "onEnable", "back", "quit", "onDisable", "onDestroy"}));
    EXPECT_EQ(testing::traceOf("off"), (Lines{"awake", "onEnable", "onDisable", "onDestroy"}));
    EXPECT_TRUE(testing::traceOf("asleep").empty());
}

TEST(LifecycleAtUnload, SceneUnloadDisablesThenDestroysEveryWokenComponent) {
    // No fixture registers the class here, and the scene file names it by its type string.
    Traced::registerClass();
    testing::AssetFolder assets;
    assets.scene("A", R"({ "objects": [
        { "name": "On", "components": [ { "type": "Traced", "label": "on" } ] },
        { "name": "Off", "components": [ { "type": "Traced", "label": "off", "enabled": false } ] },
        { "name": "Asleep", "active": false,
          "components": [ { "type": "Traced", "label": "asleep" } ] } ] })");
    assets.scene("B", R"({ "objects": [] })");
    Engine engine(Engine::Options{assets.path()});
    ASSERT_TRUE(scenes().loadSceneNow("A"));
    engine.runFrame(kFixedFrame);
    trace().clear();
    // Takes effect at the end of the next frame: the old scene still gets its fixedUpdate, update
    // and lateUpdate before its components are torn down.
    scenes().loadScene("B");
    engine.runFrame(kFixedFrame);
    EXPECT_EQ(trace(), (Lines{"on.fixedUpdate", "on.update", "on.lateUpdate", "on.onDisable",
                              "on.onDestroy", "off.onDestroy"}))
        << "an object that never woke gets no callbacks";
}

}  // namespace
}  // namespace engine
