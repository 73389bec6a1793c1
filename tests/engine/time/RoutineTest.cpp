/*
 * Checks when coroutine routines start, in which phase of a frame they resume and what ends them.
 * Routines and scripted components write lines into one shared trace, a test drives the engine by
 * whole frames, and the order or number of lines is the result. The trace, the class registry and
 * the log are global, so the fixture prepares them before each test. Since a routine runs to its
 * first wait inside the starting call, tick counts are one higher than the frames it lived
 * through.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "tests/support/Trace.h"

namespace engine {
namespace {

using testing::addTraced;
using testing::countOf;
using testing::note;
using testing::Scripted;
using testing::trace;
using testing::Traced;
using testing::traceOf;
using Lines = std::vector<std::string>;

constexpr double kFrame = 0.02;  // one physics step a frame

// Writes "label.before", waits once, writes "label.resumed" and keeps the real time of that.
template <class Wait>
Routine waitOnce(std::string label, Wait wait, double* resumedAt = nullptr) {
    // The label and the wait are taken by value, so they live in the coroutine's own frame after
    // the caller's temporaries are gone. The resumedAt target stays with the caller and must last
    // until the routine resumes or ends.
    note(label + ".before");
    co_await wait;
    if (resumedAt)
        *resumedAt = gameTime().realtimeSinceStartup();
    note(label + ".resumed");
}

// Does not end by itself, so it must be stopped or lose its object.
Routine everyFrame(std::string label) {
    for (;;) {
        note(label + ".tick");
        co_await NextFrame{};
    }
}

// There is no wait between switching the object off and "r.runsOn", so that line is still written.
// "r.never" would show that the routine had outlived its next wait.
Routine switchesItsObjectOff(Component* self) {
    note("r.first");
    co_await NextFrame{};
    self->object().setActive(false);
    note("r.runsOn");
    co_await NextFrame{};
    note("r.never");
}

class Counter : public Component {
  public:
    // Waits after the last number too, so the routine ends one frame after writing n. With n below
    // 1 it writes nothing.
    Routine CountTo(int n) {
        for (int i = 1; i <= n; ++i) {
            note("count." + std::to_string(i));
            co_await NextFrame{};
        }
    }
    // Gives the method the name by which startRoutine() can find it.
    static void describe(ClassBuilder<Counter>& c) { c.routine("CountTo", &Counter::CountTo); }
};

class Routines : public ::testing::Test {
  protected:
    void SetUp() override {
        Traced::registerClass();
        Scripted::registerClass();
        Registry::global().add<Counter>("Counter");
        // Some tests provoke errors on purpose. Echo is global, so TearDown switches it on again;
        // the lines are recorded either way.
        Log::setEcho(false);
        trace().clear();
    }
    void TearDown() override { Log::setEcho(true); }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.runFrame(kFrame);
    }
    // A started component, so that its callbacks mark the phases of each frame in the trace.
    Scripted& owner(const std::string& label) {
        auto& s = addTraced<Scripted>(scenes().createObject(label), label);
        // The first frame gets the component started, and clearing the trace afterwards lets a
        // test begin with an empty one.
        frames(1);
        trace().clear();
        return s;
    }

    Engine engine;
};

TEST_F(Routines, RunsToItsFirstWaitInsideTheCall) {
    auto& o = owner("o");
    o.startRoutine(waitOnce("o", NextFrame{}));
    // No frame has run since the start, so the first line was written by the call itself.
    EXPECT_EQ(trace(), (Lines{"o.before"}));
}

// Each routine starts from its owner's update in frame 1; the owner's story over three frames
// shows where the routine resumes. The "holds-later" condition comes true after frame 2.
TEST_F(Routines, EachWaitResumesInItsPhaseOfTheFrame) {
    bool flag = false;
    const Lines started{"fixedUpdate", "update", "before", "lateUpdate"};
    const Lines quiet{"fixedUpdate", "update", "lateUpdate"};
    const Lines resumedInRoutinePhase{"fixedUpdate", "update", "resumed", "lateUpdate"};
    // The expected lines of three frames for one kind of wait. A wait of zero seconds behaves like
    // NextFrame, EndOfFrame resumes after lateUpdate in the same frame, and a condition that
    // already holds resumes in that frame's routine phase, before lateUpdate.
    struct Case {
        const char* label;
        std::function<Routine(std::string)> routine;
        std::vector<Lines> frames;
    } cases[] = {
        {"next-frame",
         [](std::string l) { return waitOnce(l, NextFrame{}); },
         {started, resumedInRoutinePhase, quiet}},
        {"zero-seconds",
         [](std::string l) { return waitOnce(l, WaitSeconds{0.f}); },
         {started, resumedInRoutinePhase, quiet}},
        {"end-of-frame",
         [](std::string l) { return waitOnce(l, EndOfFrame{}); },
         {{"fixedUpdate", "update", "before", "lateUpdate", "resumed"}, quiet, quiet}},
        {"holds-already",
         [](std::string l) { return waitOnce(l, WaitUntil{[] { return true; }}); },
         {{"fixedUpdate", "update", "before", "resumed", "lateUpdate"}, quiet, quiet}},
        {"holds-later",
         [&flag](std::string l) { return waitOnce(l, WaitUntil{[&flag] { return flag; }}); },
         {started, quiet, resumedInRoutinePhase}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share the flag, and the last one needs it to start out false.
        flag = false;
        auto& o = owner(c.label);
        o.onUpdate = [&] {
            o.onUpdate = nullptr;
            o.startRoutine(c.routine(c.label));
        };
        frames(2);
        // Raised between frames 2 and 3, so "holds-later" can resume in the third frame at the
        // earliest.
        flag = true;
        frames(1);
        Lines story;
        for (const auto& f : c.frames)
            story.insert(story.end(), f.begin(), f.end());
        EXPECT_EQ(traceOf(c.label), story);
        scenes().destroy(o.object());
    }
}

TEST_F(Routines, ScaledWaitsStandNearlyStillWhilePlayIsFrozen) {
    // A scaled wait lasts seconds / timeScale of real time: 0.2 / 0.5 is 0.4 s, and 0.2 / 0.0001
    // is 2000 s. Waits in real time ignore the scale.
    struct Case {
        float timeScale;
        bool realTime;
        float seconds;
        double realSeconds;  // about how long it lasts
    } cases[] = {
        {1.f, false, 0.2f, 0.2},    {0.5f, false, 0.2f, 0.4}, {0.0001f, false, 0.2f, 2000.0},
        {0.0001f, true, 0.5f, 0.5}, {1.f, true, 0.5f, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.timeScale) + (c.realTime ? " real" : " scaled"));
        auto& o = owner("w");
        engine.time().setTimeScale(c.timeScale);
        // A negative value means not resumed yet, and the loop below runs on it.
        double resumedAt = -1;
        const double startedAt = engine.time().realtimeSinceStartup();
        if (c.realTime) {
            o.startRoutine(waitOnce("w", WaitRealSeconds{c.seconds}, &resumedAt));
        } else {
            o.startRoutine(waitOnce("w", WaitSeconds{c.seconds}, &resumedAt));
        }
        // Long frames so that the freeze takes thousands of frames, not millions.
        const double frame = c.realSeconds > 10 ? 0.25 : kFrame;
        // The 2000 s case takes about 8000 frames of 0.25 s. The limit of 3000 s turns a wait that
        // does not end into a failed check instead of an endless loop.
        while (resumedAt < 0 && engine.time().realtimeSinceStartup() - startedAt < 3000) {
            engine.runFrame(frame);
        }
        // Allows 1 % plus one frame, since a routine can resume only when a frame runs. For 0.2 s
        // that is 0.022 s.
        EXPECT_NEAR(resumedAt - startedAt, c.realSeconds, c.realSeconds * 0.01 + frame);
        engine.time().setTimeScale(1.f);
        scenes().destroy(o.object());
        frames(1);
    }
}

TEST_F(Routines, StopByHandleByNameAndAll) {
    auto& o = owner("o");
    const RoutineHandle a = o.startRoutine(everyFrame("a"));
    // Two routines share this name, so stopping by name has to end both.
    o.startRoutine(everyFrame("b"), "Bee");
    o.startRoutine(everyFrame("c"), "Bee");
    o.startRoutine(everyFrame("d"));
    EXPECT_TRUE(engine.routines().running(a));
    o.stopRoutine(a);
    EXPECT_FALSE(engine.routines().running(a));
    o.stopRoutine(a);  // stopping it again does nothing
    o.stopRoutine("Bee");
    frames(1);
    // One tick each for a, b and c, written inside their starting calls. The frame added a second
    // one for d alone.
    EXPECT_EQ(countOf("a.tick") + countOf("b.tick") + countOf("c.tick"), 3u) << "only the first";
    EXPECT_EQ(countOf("d.tick"), 2u);
    o.stopAllRoutines();
    frames(2);
    EXPECT_EQ(countOf("d.tick"), 2u);
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(Routines, StartedByNameWithItsArgument) {
    auto& o = scenes().createObject("Counter");
    auto* counter = o.addComponent<Counter>();
    counter->startRoutine("CountTo", MethodArg{3});
    // The numbers are written by the start and the next two frames. The extra frames show that
    // nothing follows 3.
    frames(4);
    EXPECT_EQ(trace(), (Lines{"count.1", "count.2", "count.3"}));
    // Remembered so that the search below looks only at lines logged from here on.
    const std::size_t before = Log::lineCount();
    EXPECT_FALSE(counter->startRoutine("CountToTen"));
    EXPECT_TRUE(Log::contains("(unregistered) has no routine \"CountToTen\"", before) ||
                Log::contains("Counter has no routine \"CountToTen\"", before));
}

TEST_F(Routines, KeepsRunningWhileItsComponentIsDisabled) {
    auto& o = owner("o");
    o.startRoutine(everyFrame("r"));
    o.setEnabled(false);
    frames(3);
    // One tick from the start and three from the frames. Disabling the component stops its updates
    // but not its routine.
    EXPECT_EQ(countOf("r.tick"), 4u);
    EXPECT_EQ(countOf("o.update"), 0u);
}

TEST_F(Routines, EndsForGoodWhenItsObjectIsDeactivatedOrDestroyed) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& owner, SceneObject& parent)> end;
    } cases[] = {
        {"own object switched off", [](SceneObject& o, SceneObject&) { o.setActive(false); }},
        {"parent switched off", [](SceneObject&, SceneObject& p) { p.setActive(false); }},
        {"destroyed", [](SceneObject& o, SceneObject&) { scenes().destroy(o); }},
        {"parent destroyed", [](SceneObject&, SceneObject& p) { scenes().destroy(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        trace().clear();
        auto& parent = scenes().createObject("Parent");
        auto& o = scenes().createObject("Owner", &parent);
        auto& t = addTraced<Traced>(o, "o");
        // These turn false once their objects are destroyed, so they can be asked where the plain
        // references could no longer be used.
        Ref<SceneObject> parentRef(&parent), ownerRef(&o);
        const RoutineHandle r = t.startRoutine(everyFrame("r"));
        frames(1);
        c.end(o, parent);
        // Checked before another frame runs: the routine has ended by the time the call returns.
        EXPECT_FALSE(engine.routines().running(r));
        frames(1);
        if (ownerRef) {
            // Switches both on again, whichever was off, to prove that the routine has ended and
            // is not just paused.
            parent.setActive(true);
            o.setActive(true);
        }
        frames(2);
        // One tick from the start and one from the single frame before the end.
        EXPECT_EQ(countOf("r.tick"), 2u) << "never resumed, even when switched on again";
        if (parentRef)
            scenes().destroy(parent);
        frames(1);
    }
}

TEST_F(Routines, RoutineThatSwitchesItsOwnObjectOffRunsOnToItsNextWait) {
    auto& o = owner("o");
    o.startRoutine(switchesItsObjectOff(&o));
    frames(3);
    // Switching the object on again must not bring the routine back, and the count of 0 below
    // shows that none is left waiting.
    o.object().setActive(true);
    frames(2);
    EXPECT_EQ(countOf("r.first"), 1u);
    EXPECT_EQ(countOf("r.runsOn"), 1u);
    EXPECT_EQ(countOf("r.never"), 0u);
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefusedWithAnError) {
    auto& parent = scenes().createObject("Parent");
    auto& o = scenes().createObject("Crane", &parent);
    auto* t = o.addComponent<Traced>();
    // First the object itself is off, then only its parent, which makes the object inactive just
    // the same.
    for (SceneObject* off : {&o, &parent}) {
        off->setActive(false);
        const std::size_t before = Log::lineCount();
        // The coroutine is created before startRoutine() can refuse it, so the missing "r.before"
        // shows that creating it does not run its body.
        EXPECT_FALSE(t->startRoutine(waitOnce("r", NextFrame{})));
        EXPECT_EQ(countOf("r.before"), 0u) << "its body never ran";
        ASSERT_GT(Log::lineCount(), before);
        const LogLine line = Log::lines().back();
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_NE(line.text.find("\"Crane\" cannot start a routine while its object is inactive"),
                  std::string::npos)
            << line.text;
        // Switched on again so that the second pass has the parent as its only cause.
        off->setActive(true);
    }
}

TEST_F(Routines, WaitsForAnotherRoutineToEnd) {
    auto& o = owner("o");
    const RoutineHandle counting = o.startRoutine(everyFrame("inner"));
    o.startRoutine(waitOnce("outer", WaitRoutine{counting}));
    frames(2);
    EXPECT_EQ(countOf("outer.resumed"), 0u);
    // The inner routine has no end of its own, so stopping it must count as ending for the one
    // that waits. The outer routine resumes within the next frame.
    o.stopRoutine(counting);
    frames(1);
    EXPECT_EQ(countOf("outer.resumed"), 1u);
}

}  // namespace
}  // namespace engine
