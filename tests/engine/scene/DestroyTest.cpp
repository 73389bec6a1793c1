/*
 * Runs a real engine frame by frame to pin down what destroying an object or component does and
 * when. A destroyed object reads as absent at once, but its onDisable and onDestroy callbacks and
 * the freeing of its memory wait for the end of the frame, so the tests call destroy and then run
 * a frame. Traced components log their callbacks to one shared trace, and Scripted ones also run a
 * lambda from inside a callback. Tests often clear the trace after setup, so that the expected
 * lines start at the step under test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Engine.h"
#include "tests/support/Trace.h"

namespace engine {
namespace {

using testing::addTraced;
using testing::countOf;
using testing::Scripted;
using testing::trace;
using testing::Traced;
using testing::traceOf;
using Lines = std::vector<std::string>;

// One physics step a frame means exactly one fixedUpdate line per full frame in the expected
// traces.
constexpr double kFrame = 0.02;  // one physics step a frame

class Destroying : public ::testing::Test {
  protected:
    void SetUp() override {
        Traced::registerClass();
        Scripted::registerClass();
        // The trace is shared by all tests, so lines from an earlier one must go first.
        trace().clear();
    }
    Engine engine;
};

TEST_F(Destroying, ObjectReadsAsAbsentAtOnceAndGoesAtTheEndOfTheFrame) {
    // The victim is created before the killer, so its update has already run when the killer's
    // update destroys it. The next test reverses the order.
    auto& victim = scenes().createObject("Victim");
    addTraced<Traced>(victim, "victim");
    auto& killer = scenes().createObject("Killer");
    auto& k = addTraced<Scripted>(killer, "killer");
    Ref<SceneObject> ref(&victim);
    Ref<Traced> component(victim.getComponent<Traced>());
    bool seenAbsent = false;
    k.onUpdate = [&] {
        if (!ref)
            return;
        scenes().destroy(*ref);
        // An empty reference alone could also mean one that was never set; wasSet tells the two
        // apart. freed, checked below, turns true later, once the object itself is gone.
        seenAbsent = !ref && !component && !scenes().find("Victim") && ref.wasSet();
    };
    k.onLateUpdate = [&] { EXPECT_FALSE(ref.freed()) << "memory stays until the end of frame"; };
    engine.runFrame(kFrame);
    EXPECT_TRUE(seenAbsent);
    EXPECT_TRUE(ref.freed());
    EXPECT_EQ(traceOf("victim"), (Lines{"awake", "onEnable", "start", "fixedUpdate", "update",
                                        "onDisable", "onDestroy"}))
        << "the victim's update came before the destroy, its late callback after";
}

TEST_F(Destroying, DestroyedInAnEarlierCallbackGetsNoMoreFrameCallbacks) {
    // Created first, the killer updates first, so in the second frame the victim gets its
    // fixedUpdate but neither update nor lateUpdate.
    auto& killer = scenes().createObject("Killer");
    auto& k = addTraced<Scripted>(killer, "killer");
    auto& victim = scenes().createObject("Victim");
    addTraced<Traced>(victim, "victim");
    engine.runFrame(kFrame);
    trace().clear();
    k.onUpdate = [&] { scenes().destroy(victim); };
    engine.runFrame(kFrame);
    EXPECT_EQ(traceOf("victim"), (Lines{"fixedUpdate", "onDisable", "onDestroy"}));
    EXPECT_LT(std::find(trace().begin(), trace().end(), "killer.lateUpdate") - trace().begin(),
              std::find(trace().begin(), trace().end(), "victim.onDisable") - trace().begin())
        << "destroys are carried out after the late callbacks";
}

TEST_F(Destroying, ParentTakesItsWholeTreeAndOnlyWokenPartsHearIt) {
    auto& parent = scenes().createObject("Parent");
    auto& child = scenes().createObject("Child", &parent);
    auto& asleep = scenes().createObject("Asleep", &child);
    // Switched off before its component is added, so that component never wakes and must hear
    // neither onDisable nor onDestroy.
    asleep.setActive(false);
    addTraced<Traced>(parent, "parent");
    addTraced<Traced>(child, "child");
    addTraced<Traced>(asleep, "asleep");
    Ref<SceneObject> childRef(&child), asleepRef(&asleep);
    trace().clear();

    scenes().destroy(parent);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(asleepRef);
    EXPECT_EQ(scenes().find("Parent/Child"), nullptr);
    engine.runFrame(kFrame);
    EXPECT_TRUE(childRef.freed());
    EXPECT_TRUE(asleepRef.freed());
    // The whole tree is disabled first, parent before child, and only then destroyed in the same
    // order.
    EXPECT_EQ(trace(), (Lines{"parent.onDisable", "child.onDisable", "parent.onDestroy",
                              "child.onDestroy"}));
}

// Destroying a tree and parts of it in one frame, in either order: every part hears it once.
TEST_F(Destroying, PartsOfATreeDestroyedTogetherFinishOnce) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& parent, SceneObject& child)> destroy;
    } cases[] = {
        {"child, then parent",
         [](SceneObject& p, SceneObject& c) {
             scenes().destroy(c);
             scenes().destroy(p);
         }},
        {"parent, then child",
         [](SceneObject& p, SceneObject& c) {
             scenes().destroy(p);
             scenes().destroy(c);
         }},
        {"a component of the child, then the parent",
         [](SceneObject& p, SceneObject& c) {
             scenes().destroy(*c.getComponent<Traced>());
             scenes().destroy(p);
         }},
        {"the parent, and the child after a delay",
         [](SceneObject& p, SceneObject& c) {
             // The delay is shorter than one frame, so it runs out for a child that its parent has
             // already taken along.
             scenes().destroy(c, 0.01f);
             scenes().destroy(p);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        trace().clear();
        auto& parent = scenes().createObject("Parent");
        auto& child = scenes().createObject("Child", &parent);
        addTraced<Traced>(parent, "parent");
        addTraced<Traced>(child, "child");
        Ref<SceneObject> childRef(&child);
        c.destroy(parent, child);
        engine.runFrame(kFrame);
        // The second frame would reveal a late or repeated callback, such as one from the delayed
        // destroy.
        engine.runFrame(kFrame);
        EXPECT_TRUE(childRef.freed());
        // There is no start line, since the objects are destroyed before their first frame.
        EXPECT_EQ(traceOf("parent"), (Lines{"awake", "onEnable", "onDisable", "onDestroy"}));
        EXPECT_EQ(traceOf("child"), (Lines{"awake", "onEnable", "onDisable", "onDestroy"}));
    }
}

TEST_F(Destroying, DelayedDestroyWaitsForScaledTime) {
    auto& o = scenes().createObject("Timed");
    addTraced<Traced>(o, "timed");
    Ref<SceneObject> ref(&o);
    scenes().destroy(o, 0.5f);
    scenes().destroy(o, 0.1f);  // a second, shorter destroy of the same object wins
    int frames = 0;
    // The limit makes a destroy that never happens fail the count below instead of looping for
    // ever. 100 frames are 2 s, enough for either delay to run out.
    while (ref && frames < 100) {
        engine.runFrame(kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, 5) << "0.1 s in frames of 0.02 s";
    EXPECT_TRUE(ref.freed());
    EXPECT_EQ(countOf("timed.onDestroy"), 1u);
}

TEST_F(Destroying, DelayedDestroyWaitsWhilePlayIsFrozen) {
    auto& o = scenes().createObject("Frozen");
    Ref<SceneObject> ref(&o);
    scenes().destroy(o, 0.2f);
    // At this scale 600 frames of 0.02 s add up to 0.0012 s of scaled time, far short of the 0.2 s
    // delay.
    engine.time().setTimeScale(0.0001f);
    for (int i = 0; i < 600; ++i)
        engine.runFrame(kFrame);  // ten seconds of real time
    EXPECT_TRUE(ref);
    engine.time().setTimeScale(1.f);
    // 13 frames are 0.26 s, a few more than the 10 needed, so rounding in the summed time does not
    // matter.
    for (int i = 0; i < 13; ++i)
        engine.runFrame(kFrame);
    EXPECT_FALSE(ref);
}

TEST_F(Destroying, RemovingOneComponentLeavesTheRest) {
    auto& o = scenes().createObject("Machine");
    auto& keep = addTraced<Traced>(o, "keep");
    auto& drop = addTraced<Scripted>(o, "drop");
    engine.runFrame(kFrame);
    trace().clear();
    // Destroyed between frames, the component gets none of the next frame's callbacks, only the
    // two closing ones.
    scenes().destroy(drop);
    EXPECT_EQ(o.getComponent<Scripted>(), nullptr);
    EXPECT_EQ(o.getComponent<Traced>(), &keep) << "Scripted is a Traced too, but it is gone";
    engine.runFrame(kFrame);
    EXPECT_EQ(traceOf("drop"), (Lines{"onDisable", "onDestroy"}));
    EXPECT_EQ(traceOf("keep"), (Lines{"fixedUpdate", "update", "lateUpdate"}));
    EXPECT_EQ(o.components().size(), 1u);
    // The removed component must leave the engine's update list as well as its object, or the list
    // would still refer to it.
    EXPECT_EQ(engine.lifecycle().listSize(ComponentLifecycle::Update), 1u);
}

TEST_F(Destroying, DestroyFromInsideDestroyCallbacksIsCarriedOutInTheSameFrame) {
    auto& first = scenes().createObject("First");
    auto& second = scenes().createObject("Second");
    auto& third = scenes().createObject("Third");
    auto& a = addTraced<Scripted>(first, "first");
    auto& b = addTraced<Scripted>(second, "second");
    addTraced<Traced>(third, "third");
    // A chain: disabling the first destroys the second, whose onDestroy destroys the third. The
    // end-of-frame work has to go on until no destroy is left, not stop after those it began with.
    a.onDisabled = [&] { scenes().destroy(second); };
    b.onDestroyed = [&] { scenes().destroy(third); };
    Ref<SceneObject> thirdRef(&third);
    scenes().destroy(first);
    engine.runFrame(kFrame);
    EXPECT_TRUE(thirdRef.freed());
    EXPECT_EQ(countOf("third.onDestroy"), 1u);
}

// One object's update destroys some of the others, switches one off and spawns new ones. Every
// object that is still there gets its update exactly once; the new ones wait for the next frame.
TEST_F(Destroying, FrameListsAreNeverChangedWhileWalked) {
    std::vector<SceneObject*> objects;
    Scripted* bossPtr = nullptr;
    for (int i = 0; i < 8; ++i) {
        // The boss is created between o1 and o2, so when it updates, o0 and o1 have had their turn
        // and o2 to o7 have not.
        if (i == 2)
            bossPtr = &addTraced<Scripted>(scenes().createObject("Boss"), "boss");
        objects.push_back(&scenes().createObject("o" + std::to_string(i)));
        addTraced<Traced>(*objects.back(), "o" + std::to_string(i));
    }
    Scripted& boss = *bossPtr;
    engine.runFrame(kFrame);
    trace().clear();
    boss.onUpdate = [&] {
        boss.onUpdate = nullptr;
        scenes().destroy(*objects[1]);  // before the boss in the list: already updated
        scenes().destroy(*objects[5]);  // not yet
        // Switching off takes effect within the same frame: o6 comes after the boss and must miss
        // this update.
        objects[6]->getComponent<Traced>()->setEnabled(false);
        for (int i = 0; i < 2; ++i) {
            addTraced<Traced>(scenes().createObject("new" + std::to_string(i)),
                              "new" + std::to_string(i));
        }
        scenes().destroy(*scenes().find("new1"));  // spawned and destroyed in one frame
    };
    engine.runFrame(kFrame);
    for (int i : {0, 1, 2, 3, 4, 7})
        EXPECT_EQ(countOf("o" + std::to_string(i) + ".update"), 1u);
    EXPECT_EQ(countOf("o5.update"), 0u);
    EXPECT_EQ(countOf("o6.update"), 0u);
    EXPECT_EQ(countOf("new0.update"), 0u);
    // Waking and enabling happen as soon as the component is added, while start waits for the next
    // frame, which new1 never reaches.
    EXPECT_EQ(traceOf("new1"), (Lines{"awake", "onEnable", "onDisable", "onDestroy"}));

    trace().clear();
    engine.runFrame(kFrame);
    EXPECT_EQ(traceOf("new0"), (Lines{"start", "fixedUpdate", "update", "lateUpdate"}));
    EXPECT_EQ(countOf("o5.update") + countOf("o6.update") + countOf("o1.update"), 0u);
    // Nine components updated at first; o1 and o5 are destroyed and o6 is off, leaving 6, and new0
    // makes 7.
    EXPECT_EQ(engine.lifecycle().listSize(ComponentLifecycle::Update), 7u)
        << "o0 o2 o3 o4 o7, the boss and new0";
}

}  // namespace
}  // namespace engine
