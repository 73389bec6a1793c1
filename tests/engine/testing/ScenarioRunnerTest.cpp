/*
 * Plays small JSON scenarios in a real engine and checks the runner's return code and the reason
 * it gives for a failure. Most tests go through the fixture's run(), which writes the probe scene
 * and a scenario file into the asset folder, plays it with a new runner and hands back the reason.
 * Tests that need runner options, several files or a scene of their own write those files
 * themselves. The last test starts the built program to check its exit code.
 */
#include "engine/testing/ScenarioRunner.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "tests/support/GameTest.h"

namespace {

// Expected messages below rest on these values. Probe has no position and stands at the origin,
// East is 10 m along x, Count reads "0" and Hidden is inactive.
constexpr const char* kProbeScene = R"({
  "objects": [
    { "name": "Probe", "components": [ { "type": "ScenarioProbe", "label": "Canvas/Count" } ] },
    { "name": "East", "position": [10, 0, 0] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Count", "components": [ { "type": "TextLabel", "text": "0" } ] },
        { "name": "Hidden", "active": false, "components": [ { "type": "Button" } ] } ] }
  ]
})";

class ScenarioRunnerTest : public testing_support::GameTest {
  protected:
    // Runs a scenario over the probe scene; returns the failure reason ("" when it passed).
    std::string run(const std::string& steps, const std::string& extra = "") {
        writeAsset("scenes/Probe.json", kProbeScene);
        const auto file = assetDir() / "scenario.json";
        std::ofstream(file) << R"({ "scene": "Probe", )" << extra << R"( "steps": )" << steps
                            << "}";
        engine::ScenarioRunner runner(engine(), {});
        const int rc = runner.run(file);
        // Holds for all runs made through here: a return code of 0 and an empty reason go
        // together.
        EXPECT_EQ(rc == 0, runner.failure().empty());
        return runner.failure();
    }
};

TEST_F(ScenarioRunnerTest, FailingStepsSayWhichStepAndWhy) {
    // The reason is searched for inside the failure text, so most cases give just the telling
    // part. The first one pins the step number and the step as well, printed with its keys in
    // alphabetical order. From the origin to [3,0,4] is 5 m (9 + 16 = 25), which fails both
    // "within 1" and "outside 6". East lies on the x axis, 90 degrees from Probe's unturned
    // heading.
    struct Case {
        const char* steps;
        const char* reason;
    } cases[] = {
        {R"([ { "expect": { "text": "Canvas/Count", "equals": "5" } } ])",
         R"(step 1 {"expect":{"equals":"5","text":"Canvas/Count"}}: text of "Canvas/Count" is "0", expected "5")"},
        {R"([ { "frames": 1 }, { "press": "Canvas/Hidden" } ])",
         R"("Canvas/Hidden" cannot be pressed (inactive))"},
        {R"([ { "press": "Canvas/Nowhere" } ])", R"(no object at "Canvas/Nowhere")"},
        {R"([ { "fly": 3 } ])", "unknown step kind"},
        {R"([ { "expect": { "colour": "Canvas" } } ])", "unknown expectation"},
        {R"([ { "expect": { "pref": "LevelNo", "equals": 3 } } ])",
         R"(preference "LevelNo" is not set)"},
        {R"([ { "waitFor": { "log": "never" }, "timeout": 0.5 } ])", "still not so after 0.5 s"},
        {R"([ { "call": "Probe", "component": "ScenarioProbe", "method": "WritePref" } ])",
         "ScenarioProbe.WritePref takes int"},
        {R"([ { "expect": { "scene": "MainMenu" } } ])",
         R"(the scene is "Probe", expected "MainMenu")"},
        {R"([ { "expect": { "field": "Canvas/Count", "component": "TextLabel", "name": "fontSize", "atLeast": 500 } } ])",
         R"(TextLabel.fontSize of "Canvas/Count" is)"},
        {R"([ { "expect": { "angles": "Probe", "equals": [0, 350, 0] } } ])",
         R"(expected [0,350,0])"},
        {R"([ { "expect": { "near": "Probe", "to": [3, 0, 4], "radius": 1 } } ])",
         R"("Probe" is 5.00 m from [3,0,4], more than 1)"},
        {R"([ { "expect": { "near": "Probe", "to": [3, 0, 4], "radius": 6, "outside": true } } ])",
         R"("Probe" is 5.00 m from [3,0,4], not more than 6)"},
        {R"([ { "expect": { "facing": "Probe", "to": "East", "within": 80 } } ])",
         R"("East" lies 90.0 degrees off "Probe"'s heading, more than 80)"},
        {R"([ { "expect": { "height": "Probe", "atLeast": 2 } } ])",
         R"("Probe" is 0.00 m up, below 2)"},
        {R"([ { "expect": { "height": "Probe", "atMost": -1 } } ])",
         R"("Probe" is 0.00 m up, above -1)"},
        {R"([ { "hold": { "axis": "Vertical", "value": 1 }, "until": { "log": "never" }, "timeout": 0.5 } ])",
         R"(still not so after 0.5 s: log line "never" was not written)"},
    };
    for (const auto& c : cases) {
        const std::string failure = run(c.steps);
        EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
    }
}

// A player holds the pad until they see what they wait for, and lets go a reaction time later.
TEST_F(ScenarioRunnerTest, AHoldEndsOnWhatThePlayerSeesAndTheirReactionTime) {
    // The wait is for "2" at two seconds, and the reaction adds 0.5 s. The count would not reach 3
    // until a second after it showed 2, so the last step still finds "2". The 5 s timeout leaves
    // ample room. The clock check below allows 1.5 / 60 s, or 25 ms, which is one and a half
    // frames at 60 a second.
    const std::string failure = run(R"([
        { "call": "Probe", "component": "ScenarioProbe", "method": "StartCounting" },
        { "holdAxes": { "Vertical": 1, "Gas": 0.5 }, "until": { "text": "Canvas/Count", "equals": "2" },
          "reaction": 0.5, "timeout": 5 },
        { "expect": { "text": "Canvas/Count", "equals": "2" } } ])");
    EXPECT_EQ(failure, "");
    // The count shows 2 two seconds into the run, and the hold lasts half a second more.
    EXPECT_NEAR(engine().time().realtimeSinceStartup(), 2.0 + 0.5, 1.5 / 60);
    EXPECT_EQ(engine().input().axis("Vertical"), 0.f) << "let go after the hold";
    EXPECT_EQ(engine().input().axis("Gas"), 0.f);

    // This condition cannot come true, so the hold fails by timeout. The axis must return to 0 on
    // that path too, or the input would stay pressed for whatever runs next.
    EXPECT_NE(
        run(R"([ { "holdAxes": { "Vertical": 1 }, "until": { "log": "never" }, "timeout": 0.2 } ])"),
        "");
    EXPECT_EQ(engine().input().axis("Vertical"), 0.f) << "let go after a hold that timed out";
}

// A scenario's frames have the scenario's length whatever the machine's speed: a slow build
// (sanitisers, a busy machine, a window that draws each frame) plays the very same frames.
TEST_F(ScenarioRunnerTest, ASlowMachinePlaysTheSameFrames) {
    // The files are written by hand here because run() passes no options to its runner.
    writeAsset("scenes/Probe.json", kProbeScene);
    const auto file = assetDir() / "scenario.json";
    std::ofstream(file) << R"({ "scene": "Probe", "steps": [
        { "call": "Probe", "component": "ScenarioProbe", "method": "StartCounting" },
        { "hold": { "axis": "Vertical", "value": 1 }, "until": { "text": "Canvas/Count", "equals": "1" } } ] })";
    // Plays the same file from its start and returns how many frames that took.
    auto play = [&](bool slow) {
        engine::ScenarioRunner::Options options;
        if (slow) {
            // Replaces the runner's way of running a frame. The 3 ms sleep costs real time only,
            // and the engine still gets the seconds the runner asked for.
            options.runFrame = [&](double seconds) {
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
                engine().runFrame(seconds);
            };
        }
        engine::ScenarioRunner runner(engine(), options);
        // The engine's frame counter carries on from one play to the next, so the difference is
        // what counts.
        const std::uint64_t before = engine().time().frameCount();
        EXPECT_EQ(runner.run(file), 0) << runner.failure();
        return engine().time().frameCount() - before;
    };
    const std::uint64_t fast = play(false);
    EXPECT_GT(fast, 60u);  // the count shows 1 after a second, and the hold lets go after that
    // Exact equality is the point: one frame more or less would mean that the machine's speed had
    // leaked into the run.
    EXPECT_EQ(play(true), fast);
}

TEST_F(ScenarioRunnerTest, PresetsAndDateApplyBeforeTheSceneStarts) {
    // The presets cover a whole number, a fraction and a string. The scenario's date is two
    // minutes after the stored one and falls in the next month. The first step already reads the
    // preferences, with no frames asked for in between.
    const std::string failure = run(
        R"([ { "expect": { "pref": "LevelOpened", "equals": 4 } },
             { "expect": { "pref": "Volume", "equals": 0.5 } },
             { "expect": { "pref": "LastDateTime", "equals": "2026-01-31T23:59:00" } } ])",
        R"("prefs": { "LevelOpened": 4, "Volume": 0.5, "LastDateTime": "2026-01-31T23:59:00" },
           "dateTime": "2026-02-01T00:01:00",)");
    EXPECT_EQ(failure, "");
}

// A press is a finger on the button's middle: an overlay drawn on top of it takes the touch.
TEST_F(ScenarioRunnerTest, APressLandsOnWhatIsDrawnOnTop) {
    // The Blocker's anchors span its whole canvas, and sort order 5 puts that canvas above the one
    // with the button. Its image is fully transparent, which shows that an unseen image still
    // takes the touch.
    writeAsset("scenes/Covered.json", R"({ "objects": [
      { "name": "Probe", "components": [ { "type": "ScenarioProbe", "label": "Canvas/Count" } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
          { "name": "Count", "components": [ { "type": "TextLabel", "text": "0" } ] },
          { "name": "Go", "components": [
              { "type": "RectTransform", "sizeDelta": [200, 100] }, { "type": "Image" },
              { "type": "Button", "onClick": [ { "target": "Probe", "component": "ScenarioProbe", "method": "Ring" } ] } ] } ] },
      { "name": "Overlay", "components": [ { "type": "Canvas", "sortOrder": 5 } ], "children": [
          { "name": "Blocker", "components": [
              { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
              { "type": "Image", "color": "#00000000" } ] } ] } ] })");
    const auto file = assetDir() / "covered.json";
    // With "refused" the step passes because the press does not get through.
    std::ofstream(file) << R"({ "scene": "Covered", "steps": [
        { "press": "Canvas/Go", "refused": true } ] })";
    engine::ScenarioRunner runner(engine(), {});
    EXPECT_EQ(runner.run(file), 0) << runner.failure();

    // The same press without "refused" must fail and name the object in the way. The file is
    // overwritten and the runner used again, so a second run takes its result from the new text.
    std::ofstream(file) << R"({ "scene": "Covered", "steps": [ { "press": "Canvas/Go" } ] })";
    EXPECT_EQ(runner.run(file), 1);
    EXPECT_NE(runner.failure().find("\"Overlay/Blocker\" is on top of it"), std::string::npos)
        << runner.failure();
}

// The headless demo and the level test share one playthrough through "play".
TEST_F(ScenarioRunnerTest, AScenarioCanPlayAnotherFile) {
    // This call also leaves scenario.json in the asset folder, which the "play" below needs, so it
    // has to come first. The target is 0.5 m away, inside the radius of 1.
    EXPECT_EQ(run(R"([ { "expect": { "near": "Probe", "to": [0, 0, 0.5], "radius": 1 } } ])"), "");
    const auto player = assetDir() / "demo.json";
    std::ofstream(player) << R"({ "description": "plays the other", "play": "scenario.json" })";
    engine::ScenarioRunner runner(engine(), {});
    EXPECT_EQ(runner.run(player), 0) << runner.failure();

    // "play" and "steps" exclude each other, even when the list of steps is empty.
    std::ofstream(player) << R"({ "play": "scenario.json", "steps": [] })";
    EXPECT_EQ(runner.run(player), 1);
    EXPECT_NE(runner.failure().find("stands instead of"), std::string::npos) << runner.failure();
}

// All ten levels in a row and each level's own playthrough share their steps through "include".
TEST_F(ScenarioRunnerTest, AnIncludedFilePlaysItsStepsInTheSameRun) {
    writeAsset("parts/count.json", R"({ "description": "two frames and a look",
        "steps": [ { "frames": 2 }, { "expect": { "text": "Canvas/Count", "equals": "0" } } ] })");
    // Including the same file twice is allowed. Count stays at "0" because no step starts the
    // counting.
    EXPECT_EQ(run(R"([ { "include": "parts/count.json" }, { "include": "parts/count.json" } ])"),
              "");

    writeAsset("parts/wrong.json", R"({ "steps": [ { "frames": 1 },
        { "expect": { "text": "Canvas/Count", "equals": "9" } } ] })");
    const std::string wrong = run(R"([ { "include": "parts/wrong.json" } ])");
    // The step number is the one inside the included file. In the outer scenario the include
    // itself is step 1.
    EXPECT_NE(wrong.find("wrong.json step 2"), std::string::npos) << wrong;

    struct Case {
        const char* file;
        const char* text;
        const char* says;
    } cases[] = {
        {"parts/self.json", R"({ "steps": [ { "include": "self.json" } ] })", "deeper than 8"},
        {"parts/scene.json", R"({ "scene": "Probe", "steps": [] })", "unknown key \"scene\""},
        {"parts/none.json", R"({ "description": "nothing" })", "needs its \"steps\""},
    };
    for (const Case& c : cases) {
        writeAsset(c.file, c.text);
        const std::string failure = run(std::string(R"([ { "include": ")") + c.file + "\" } ]");
        EXPECT_NE(failure.find(c.says), std::string::npos) << c.file << ": " << failure;
    }
    const std::string missing = run(R"([ { "include": "parts/absent.json" } ])");
    EXPECT_NE(missing.find("absent.json"), std::string::npos) << missing;
}

TEST_F(ScenarioRunnerTest, ABrokenScenarioFileIsReportedWithItsName) {
    const auto file = assetDir() / "broken.json";
    // The text stops in the middle of the list, so it cannot be parsed.
    std::ofstream(file) << R"({ "scene": "Probe", "steps": [ )";
    engine::ScenarioRunner runner(engine(), {});
    EXPECT_EQ(runner.run(file), 1);
    EXPECT_NE(runner.failure().find("broken.json"), std::string::npos) << runner.failure();
}

TEST(CommandLine, ABadFlagExitsWithTwo) {
    // The command goes through a shell, which throws away what the program writes to its error
    // output.
    const std::string cmd = std::string(PARKBUILDER_BINARY) + " --no-such-flag 2>/dev/null";
    const int status = std::system(cmd.c_str());
    // The exit status has a meaning only if the process ended by itself and not by a signal, so
    // this is asserted first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
