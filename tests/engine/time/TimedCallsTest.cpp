/*
 * Tests calls scheduled by method name on a component: one-shot, repeating, cancelled, and under
 * disabling, destroying and slowed time. The test component binds its methods to strings, and the
 * methods write lines to a trace shared through free functions. The fixture clears that trace,
 * makes one object with the component, and steps the engine in frames of fixed length. The tests
 * then compare the trace, the recorded tick times or the engine's count of pending calls. Order
 * matters in them: calls are scheduled between frames or from inside a running frame, and the
 * results differ by a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "tests/support/Trace.h"

namespace engine {
namespace {

using testing::countOf;
using testing::note;
using testing::trace;
using Lines = std::vector<std::string>;

// Seconds per frame: a delay of 0.1 s spans five of these steps.
constexpr double kFrame = 0.02;

// Calls by name write "<name>@<scaled time in ms>"; some of them act on other calls.
class Caller : public Component {
  public:
    // Scaled time at each Tick; the size doubles as the number of calls so far.
    std::vector<double> tickTimes;

    void Ping() { note("Ping"); }
    void Tick() {
        tickTimes.push_back(gameTime().time());
        note("Tick");
        // With stopAfter at 0 the repeat goes on. Otherwise the cancel comes from inside the call
        // being fired, so the scheduler must cope with losing its current entry.
        if (stopAfter > 0 && static_cast<int>(tickTimes.size()) == stopAfter)
            cancelInvoke("Tick");
    }
    void ScheduleLater() {
        note("ScheduleLater");
        invoke("Later", 0.f);
    }
    void Later() { note("Later"); }
    void CancelLater() {
        // The pending state is noted before the cancel, so the trace shows that there was a call
        // to remove.
        note(std::string("CancelLater, pending ") + (isInvoking("Later") ? "yes" : "no"));
        cancelInvoke("Later");
    }
    void update() override {
        if (onUpdate.empty())
            return;
        note("update");
        invoke(onUpdate, 0.f);
        // Clearing the name makes this a one-off; otherwise later updates would schedule it again.
        onUpdate.clear();
    }

    int stopAfter = 0;
    std::string onUpdate;  // a call to schedule with no delay in the next update

    // Calls by name find their method through these strings, so a method must be listed here
    // before it can be scheduled.
    static void describe(ClassBuilder<Caller>& c) {
        c.method("Ping", &Caller::Ping);
        c.method("Tick", &Caller::Tick);
        c.method("ScheduleLater", &Caller::ScheduleLater);
        c.method("Later", &Caller::Later);
        c.method("CancelLater", &Caller::CancelLater);
    }
};

class TimedCallsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Registry::global().add<Caller>("Caller");
        Log::setEcho(false);
        // The trace outlives a single test, so lines left by an earlier one are dropped.
        trace().clear();
        object = &scenes().createObject("Caller");
        caller = object->addComponent<Caller>();
    }
    void TearDown() override { Log::setEcho(true); }

    void runFor(double seconds) {
        // The small margin keeps rounding in the summed steps from adding a frame: runFor(0.2)
        // should stop after ten. The loop watches scaled time, so a tiny time scale would make it
        // very long.
        const double until = engine.time().time() + seconds - 1e-9;
        while (engine.time().time() < until)
            engine.runFrame(kFrame);
    }

    Engine engine;
    SceneObject* object = nullptr;
    Caller* caller = nullptr;
};

TEST_F(TimedCallsTest, OnceAfterItsDelayAndRepeatingAtItsInterval) {
    caller->invoke("Ping", 0.5f);
    caller->invokeRepeating("Tick", 0.3f, 0.5f);
    // One frame short of the 0.5 s delay.
    runFor(0.48);
    EXPECT_EQ(countOf("Ping"), 0u);
    runFor(1.42);  // to 1.9 s
    EXPECT_EQ(countOf("Ping"), 1u);
    // First after 0.3 s, then every 0.5 s: 0.3, 0.8, 1.3 and 1.8 fall within 1.9 s, the fifth
    // would come at 2.3 s.
    ASSERT_EQ(caller->tickTimes.size(), 4u);
    const double expected[] = {0.3, 0.8, 1.3, 1.8};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(caller->tickTimes[i], expected[i], 1e-6);
    EXPECT_TRUE(caller->isInvoking("Tick"));
    EXPECT_FALSE(caller->isInvoking("Ping"));
}

TEST_F(TimedCallsTest, CancelByNameLeavesTheOthersAndCancelAllStopsEverything) {
    caller->invoke("Ping", 0.1f);
    caller->invoke("Later", 0.1f);
    caller->invokeRepeating("Tick", 0.1f, 0.1f);
    caller->cancelInvoke("Ping");
    runFor(0.2);
    // Later and Tick are both due at 0.1 s and fire in the order they were scheduled; the second
    // Tick comes at 0.2 s.
    EXPECT_EQ(trace(), (Lines{"Later", "Tick", "Tick"}));
    caller->cancelInvoke();
    EXPECT_FALSE(caller->isInvoking("Tick"));
    runFor(0.5);
    EXPECT_EQ(countOf("Tick"), 2u);
    EXPECT_EQ(engine.timedCalls().count(), 0u);
}

// "Cancel, then schedule again" is how the game restarts a countdown; it must give one call.
TEST_F(TimedCallsTest, CancellingBeforeSchedulingAgainGivesOneCall) {
    caller->invoke("Ping", 0.2f);
    runFor(0.1);
    caller->cancelInvoke("Ping");
    caller->invoke("Ping", 0.2f);
    // The cancelled call was due at 0.2 s and the new one at 0.3 s. The run passes both, so a
    // survivor would show as a second Ping.
    runFor(1.0);
    EXPECT_EQ(countOf("Ping"), 1u);
}

TEST_F(TimedCallsTest, KeepRunningWhileDisabledOrInactiveAndEndWithTheComponent) {
    caller->invokeRepeating("Tick", 0.1f, 0.1f);
    caller->setEnabled(false);
    runFor(0.2);
    object->setActive(false);
    runFor(0.2);
    // Two ticks while the component was disabled and two more while its object was inactive.
    EXPECT_EQ(countOf("Tick"), 4u);
    auto* helper = object->addComponent<Caller>();  // the same method on another component
    helper->invokeRepeating("Tick", 0.1f, 0.1f);
    caller->invoke("Ping", 0.f);
    // Both the repeating Tick and the Ping just scheduled belong to this component and must go
    // with it, while the helper on the same object keeps its own.
    scenes().destroy(*caller);
    runFor(0.2);
    EXPECT_EQ(countOf("Tick"), 6u) << "only the helper's";
    EXPECT_EQ(countOf("Ping"), 0u) << "a call due in the frame of the destroy is gone too";
    EXPECT_EQ(helper->tickTimes.size(), 2u);
}

// No delay means the next frame at the earliest, so the chain update, ScheduleLater, Later takes
// three frames.
TEST_F(TimedCallsTest, ScheduledInAFrameNeverFiresInThatFrame) {
    caller->onUpdate = "ScheduleLater";
    engine.runFrame(kFrame);
    EXPECT_EQ(trace(), (Lines{"update"})) << "scheduled from update with no delay";
    engine.runFrame(kFrame);
    EXPECT_EQ(trace(), (Lines{"update", "ScheduleLater"}))
        << "its call to Later, with no delay, waits again";
    engine.runFrame(kFrame);
    EXPECT_EQ(trace(), (Lines{"update", "ScheduleLater", "Later"}));
}

TEST_F(TimedCallsTest, RepeatingCallCancelledFromInsideItsOwnCallStops) {
    caller->stopAfter = 3;
    // The interval equals one frame, so three ticks are soon done and the rest of the second shows
    // that no fourth follows.
    caller->invokeRepeating("Tick", 0.f, 0.02f);
    runFor(1.0);
    EXPECT_EQ(countOf("Tick"), 3u);
    EXPECT_FALSE(caller->isInvoking("Tick"));
}

// A call with no delay scheduled by one call and cancelled by a later call of the same frame.
TEST_F(TimedCallsTest, CallScheduledAndCancelledWhileCallsFireNeverRuns) {
    caller->invoke("ScheduleLater", 0.1f);
    caller->invoke("CancelLater", 0.1f);
    runFor(0.5);
    EXPECT_EQ(trace(), (Lines{"ScheduleLater", "CancelLater, pending yes"}));
    EXPECT_EQ(engine.timedCalls().count(), 0u);
}

TEST_F(TimedCallsTest, DelaysRunInScaledTime) {
    engine.time().setTimeScale(0.0001f);
    caller->invoke("Ping", 0.2f);
    const double start = engine.time().realtimeSinceStartup();
    // A delay of 0.2 s at scale 0.0001 takes 2000 real seconds, or 8000 frames of 0.25 s. The
    // limit of 3000 ends the loop if the call never comes.
    while (countOf("Ping") == 0 && engine.time().realtimeSinceStartup() - start < 3000) {
        engine.runFrame(0.25);
    }
    EXPECT_NEAR(engine.time().realtimeSinceStartup() - start, 2000.0, 20.0);
}

TEST_F(TimedCallsTest, UnknownMethodIsReportedAndNothingIsScheduled) {
    // Remembers where the log stands, so the checks look at lines written from here on.
    const std::size_t before = Log::lineCount();
    caller->invoke("Pong", 0.1f);
    // Tick is a known method; here it is the interval of 0 that is refused.
    caller->invokeRepeating("Tick", 0.1f, 0.f);
    EXPECT_TRUE(
        Log::contains("Caller has no method \"Pong\" without arguments to call by name", before));
    EXPECT_TRUE(Log::contains("Caller: repeating call \"Tick\" needs an interval above 0", before));
    EXPECT_EQ(engine.timedCalls().count(), 0u);
}

}  // namespace
}  // namespace engine
