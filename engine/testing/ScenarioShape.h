#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// What a scenario file must look like before anything of it runs: the top level, the starting
// scene, the frame time, the folders and the list of steps, and the numbers that steps of every
// kind share (seconds, timeouts, frame counts). Each problem is one line naming the key; an empty
// string means the file has the right shape. Step kinds still check their own keys when they run.
std::string scenarioShapeProblem(const nlohmann::json& doc,
                                 const std::vector<std::string>& buildList);
std::string stepShapeProblem(const nlohmann::json& step);
// A file of steps that a scenario's "include" plays: only a "description" and its "steps".
std::string includedStepsShapeProblem(const nlohmann::json& doc);

// The frame lengths the headless player accepts, from the command line or a scenario.
constexpr double kMinFrameTime = 0.001;
constexpr double kMaxFrameTime = 0.5;

}  // namespace engine
