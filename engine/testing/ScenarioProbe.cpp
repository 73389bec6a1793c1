/*
 * Gives a test scene things to trigger and leaves traces that a scenario can check: a label's
 * text, a preference and a log line. describe publishes the methods under their names, which is
 * how routines and delayed calls find them, so "CountUp" and "Ring" must match there.
 */
#include "engine/testing/ScenarioProbe.h"

#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "engine/prefs/Prefs.h"

namespace engine {

void ScenarioProbe::describe(ClassBuilder<ScenarioProbe>& c) {
    c.doc("Self-test helper of the headless player.");
    c.field("label", &ScenarioProbe::label, "Shows the count");
    c.field("prefKey", &ScenarioProbe::prefKey, "Preference written by WritePref and Ring");
    c.field("countInterval", &ScenarioProbe::countInterval, "Scaled seconds between counts");
    c.method("StartCounting", &ScenarioProbe::StartCounting);
    c.method("StopCounting", &ScenarioProbe::StopCounting);
    c.method("RingAfter", &ScenarioProbe::RingAfter, "Ring once after N scaled seconds");
    c.method("Ring", &ScenarioProbe::Ring);
    c.method("WritePref", &ScenarioProbe::WritePref);
    c.method("SetTimeScale", &ScenarioProbe::SetTimeScale, "Freeze (0.0001) or run (1) play");
    c.routine("CountUp", &ScenarioProbe::CountUp);
}

void ScenarioProbe::StartCounting() {
    // Stopping first keeps a second StartCounting from running two loops that would count double.
    // count_ is not reset, so counting goes on from where it stood.
    stopRoutine("CountUp");
    startRoutine("CountUp");
}

void ScenarioProbe::StopCounting() {
    stopRoutine("CountUp");
}

Routine ScenarioProbe::CountUp() {
    for (;;) {
        co_await WaitSeconds{countInterval};
        ++count_;
        if (label)
            label->text = std::to_string(count_);
    }
}

void ScenarioProbe::RingAfter(float seconds) {
    cancelInvoke("Ring");
    invoke("Ring", seconds);
}

void ScenarioProbe::Ring() {
    Log::info("**** probe rang ****");
    // Adds to the stored number, so two rings leave it two higher.
    Prefs::setInt(prefKey, Prefs::getInt(prefKey) + 1);
}

void ScenarioProbe::SetTimeScale(float scale) {
    Engine::current().time().setTimeScale(scale);
}

void ScenarioProbe::WritePref(int value) {
    Prefs::setInt(prefKey, value);
}

}  // namespace engine
