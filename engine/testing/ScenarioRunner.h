#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Engine;
class SceneObject;
class Component;

// Runs a scenario: the game's end-to-end test. A scenario names a starting scene, preset
// preferences, the local date and time the game sees, and steps that play the game the way a
// player would (waiting, pressing buttons, holding axes) and check what the player would see.
//
//   { "scene": "MainMenu", "prefs": { "LevelOpened": 3 }, "dateTime": "2026-12-23T10:00:00",
//     "steps": [ { "press": "Canvas/Main/Play" }, { "wait": 1.5 },
//                { "expect": { "active": "Canvas/Modes" } } ] }
//
// Each step is one JSON object whose first key names its kind. Later subsystems add kinds of
// their own with registerStep. "drive" (AutopilotStep.h) drives a vehicle to an object through
// its own driving inputs. { "include": "parts/level02.json" } plays the steps of another file
// (a "description" and "steps") at that point of the run.
class ScenarioRunner {
  public:
    struct Options {
        double frameTime = 1.0 / 60.0;
        bool verbose = false;
        // The frame time was asked for (the command line): it wins over a scenario's own.
        bool frameTimeFixed = false;
        // Runs one frame of the given length; empty runs Engine::runFrame (headless). A window
        // puts its own here, so each frame is also drawn and shown.
        std::function<void(double frameSeconds)> runFrame;
        // Told before each step of the scenario's list (by index from 0), as a benchmark waits
        // for the view it measures.
        std::function<void(std::size_t step)> beforeStep;
        // Told before every step that runs, those of included files too.
        std::function<void(const nlohmann::json& step)> beforeAnyStep;
    };

    // What a step can do: run the game and look at it.
    class Context {
      public:
        Context(Engine& engine, ScenarioRunner& runner) : engine_(engine), runner_(runner) {}
        Engine& engine() { return engine_; }
        void runFrames(long count);
        void runSeconds(double realSeconds);
        double frameTime() const;
        // Runs frames until `done` holds or the timeout of real seconds passes; false on timeout.
        bool runUntil(const std::function<bool()>& done, double timeoutSeconds);
        // Runs frames until the check (as in "waitFor") holds: empty, or why it still does not
        // after the timeout.
        std::string waitFor(const nlohmann::json& check, double timeoutSeconds);
        SceneObject* find(const std::string& path) const;
        Component* findComponent(const std::string& path, const std::string& className) const;
        std::size_t stepLogStart() const;
        bool quitRequested() const;

      private:
        Engine& engine_;
        ScenarioRunner& runner_;
    };

    // A step returns an empty string when it passed, otherwise the reason it failed.
    using Step = std::function<std::string(const nlohmann::json& step, Context& ctx)>;
    static void registerStep(const std::string& kind, Step step);
    // Checks used by "expect" and "waitFor": empty string when the check holds.
    using Check = std::function<std::string(const nlohmann::json& check, Context& ctx)>;
    // `options` are keys that qualify the check rather than name one, even where a check of that
    // name exists ("absent" of "pref").
    static void registerCheck(const std::string& kind, Check check,
                              std::set<std::string> options = {});

    ScenarioRunner(Engine& engine, Options options);

    // Loads the scenario's starting scene and runs its steps. Returns 0 when every expectation
    // held; otherwise 1, with the failing step and the reason printed.
    int run(const std::filesystem::path& file);
    const std::string& failure() const { return failure_; }

    // Applied before the starting scene loads; exposed for the player's own start-up.
    static bool applyPrefs(const nlohmann::json& prefs, std::string& error);

  private:
    friend class Context;
    void runFrame();
    int runFile(const std::filesystem::path& file);
    std::string includeSteps(const nlohmann::json& step, Context& ctx);
    std::string runStep(const nlohmann::json& step, Context& ctx);
    std::string dispatchStep(const nlohmann::json& step, Context& ctx);
    int playOther(const std::filesystem::path& file, const std::string& other,
                  const std::function<int(std::string)>& fail);
    std::string check(const nlohmann::json& expectation, Context& ctx);
    static std::map<std::string, Step>& steps();
    static std::map<std::string, Check>& checks();
    static std::map<std::string, std::set<std::string>>& checkOptions();

    Engine& engine_;
    Options options_;
    std::string failure_;
    std::size_t stepLogStart_ = 0;
    std::vector<std::filesystem::path> playing_;  // files that "play" passed through
    std::vector<std::filesystem::path> folders_;  // of the files being played, innermost last
};

}  // namespace engine
