// Scenario files: read and checked for shape as the scenario runner does before it plays one,
// and their preset preferences applied.

#include "engine/io/JsonFile.h"
#include "engine/testing/ScenarioRunner.h"
#include "engine/testing/ScenarioShape.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::engine();
    std::string error;
    auto doc = engine::parseJsonText(fuzz::text(data, size), "fuzz.json", error);
    if (!doc)
        return 0;
    const std::vector<std::string> buildList = {"Splash", "MainMenu", "Gameplay"};
    if (!engine::scenarioShapeProblem(*doc, buildList).empty())
        return 0;
    if (doc->contains("prefs"))
        engine::ScenarioRunner::applyPrefs((*doc)["prefs"], error);
    return 0;
}
