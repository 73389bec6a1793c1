/*
 * Checks the JSON of a scenario before any of it is played, and answers with the first problem
 * found as text, or an empty string. A whole scenario passes its top level first, then either
 * "play" alone or a starting scene and the step list. A file of included steps has its own entry
 * point but shares the step list check. Nothing is kept between calls, and each entry point tests
 * that it was given an object before the helpers look up keys in it.
 */
#include "engine/testing/ScenarioShape.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

#include "engine/io/JsonFile.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// An hour of play is far beyond any scenario; more would only look like a hang.
constexpr double kMaxStepSeconds = 3600.0;
// An hour at the shortest frame time, 0.001 s, is 3,600,000 frames, so this limit stays above what
// the seconds limit allows.
constexpr long long kMaxStepFrames = 10'000'000;

// Both bounds are inclusive. `whole` goes by the JSON type, not the value: 2 passes, 2.0 does not.
struct NumberRule {
    const char* key;
    double min;
    double max;
    bool whole;
};

// Keys that mean the same in every step kind.
constexpr NumberRule kStepNumbers[] = {
    {"wait", 0, kMaxStepSeconds, false},    {"seconds", 0, kMaxStepSeconds, false},
    {"timeout", 0, kMaxStepSeconds, false}, {"reaction", 0, kMaxStepSeconds, false},
    {"frames", 0, kMaxStepFrames, true},
};

std::string numberProblem(const Json& holder, const NumberRule& rule) {
    // An absent key is no problem. The test must come before the lookup, since operator[] on a
    // const object must not be given a missing key.
    if (!holder.contains(rule.key))
        return {};
    const Json& v = holder[rule.key];
    const bool number = rule.whole ? v.is_number_integer() : v.is_number();
    // The type is tested first because get<double>() throws on a string or an object. NaN needs
    // the isfinite test, as it would slip through both comparisons.
    if (!number || !std::isfinite(v.get<double>()) || v.get<double>() < rule.min ||
        v.get<double>() > rule.max) {
        return fmt::format("\"{}\" must be {} from {} to {}, not {}", rule.key,
                           rule.whole ? "a whole number" : "a number", rule.min, rule.max,
                           v.dump());
    }
    return {};
}

std::string sceneProblem(const Json& doc, const std::vector<std::string>& buildList) {
    if (!doc.contains("scene"))
        return "needs a starting \"scene\": a name or a build index";
    const Json& scene = doc["scene"];
    if (scene.is_string())
        return {};
    // A name is accepted without looking it up; only an index is held against the build list. With
    // three entries 0, 1 and 2 pass, and with none no index does.
    const long long count = static_cast<long long>(buildList.size());
    if (scene.is_number_integer() && scene.get<long long>() >= 0 && scene.get<long long>() < count)
        return {};
    return fmt::format("\"scene\" must be a scene name or a build index from 0 to {}, not {}",
                       count - 1, scene.dump());
}

std::string topLevelProblem(const Json& doc) {
    // "alsoAtFps" is read by the test build, which plays the file once more at each rate it lists.
    static const std::set<std::string> keys = {"description", "scene",    "sceneFolders",
                                               "prefs",       "dateTime", "frameTime",
                                               "steps",       "play",     "alsoAtFps"};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!keys.count(it.key()))
            return fmt::format("unknown key \"{}\"", it.key());
    }
    // The values read here are dropped; only the error of a failed read matters.
    std::string error;
    std::string text;
    std::vector<std::string> folders;
    if (!readMember(doc, "description", text, error) || !readMember(doc, "dateTime", text, error) ||
        !readMember(doc, "sceneFolders", folders, error))
        return error;
    if (doc.contains("prefs") && !doc["prefs"].is_object())
        return "\"prefs\" must be an object of key: value";
    if (doc.contains("frameTime")) {
        const NumberRule rule{"frameTime", kMinFrameTime, kMaxFrameTime, false};
        return numberProblem(doc, rule);
    }
    return {};
}

}  // namespace

std::string stepShapeProblem(const Json& step) {
    if (!step.is_object() || step.empty())
        return "a step must be a JSON object that names its kind";
    // Keys outside the table are let through, so each step kind can have its own.
    for (const NumberRule& rule : kStepNumbers) {
        if (auto problem = numberProblem(step, rule); !problem.empty())
            return problem;
    }
    return {};
}

std::string stepListProblem(const Json& doc) {
    if (doc.contains("steps") && !doc["steps"].is_array())
        return "\"steps\" must be an array of steps";
    // Missing steps count as an empty list. The conditional yields a temporary copy, which the
    // reference keeps alive to the end of the function.
    const Json& steps = doc.contains("steps") ? doc["steps"] : Json::array();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Steps are numbered from 1 in the message: a fault in steps[0] reads "step 1: ...".
        if (auto problem = stepShapeProblem(steps[i]); !problem.empty())
            return fmt::format("step {}: {}", i + 1, problem);
    }
    return {};
}

std::string includedStepsShapeProblem(const Json& doc) {
    if (!doc.is_object())
        return "a file of steps must be a JSON object";
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "description" && it.key() != "steps")
            return fmt::format(
                "unknown key \"{}\" (a file of steps holds a \"description\" and "
                "its \"steps\")",
                it.key());
    }
    if (!doc.contains("steps"))
        return "needs its \"steps\"";
    return stepListProblem(doc);
}

std::string scenarioShapeProblem(const Json& doc, const std::vector<std::string>& buildList) {
    if (!doc.is_object())
        return "a scenario must be a JSON object";
    if (auto problem = topLevelProblem(doc); !problem.empty())
        return problem;
    // With "play" the scene check is skipped, but keys such as "prefs" and "frameTime" may stand
    // beside it and have been checked above.
    if (doc.contains("play")) {
        if (!doc["play"].is_string() || doc.contains("steps") || doc.contains("scene"))
            return "\"play\" names one other scenario file and stands instead of a scene and steps";
        return {};
    }
    if (auto problem = sceneProblem(doc, buildList); !problem.empty())
        return problem;
    return stepListProblem(doc);
}

}  // namespace engine
