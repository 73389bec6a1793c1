/*
 * Builds the scene and prefab files under the asset folder one by one and prints what the builder
 * complains about, then looks for build list entries without a scene file. The errors go to stderr
 * and a one-line summary to stdout. It goes on after a bad file, so one run shows the errors of
 * all of them.
 */
#include "app/SceneLint.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/io/JsonFile.h"
#include "engine/io/Prefab.h"
#include "engine/io/SceneBuilder.h"
#include "engine/platform/Engine.h"
#include "engine/reflect/Registry.h"

namespace app {
namespace {

// A missing folder gives an empty list, not an error. Directory iteration has no promised order,
// so the paths are sorted to keep the output the same from run to run.
std::vector<std::filesystem::path> jsonFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::exists(folder))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Returns true for a file without errors. A read error is printed alone, because a file that could
// not be read was never handed to the builder.
bool report(const std::filesystem::path& file, const engine::SceneBuilder& builder,
            const std::string& readError) {
    if (!readError.empty()) {
        std::fprintf(stderr, "%s\n", readError.c_str());
        return false;
    }
    for (const auto& e : builder.errors())
        std::fprintf(stderr, "%s\n", e.text().c_str());
    (void)file;
    return builder.errors().empty();
}

}  // namespace

int checkScenes(engine::Engine& engine, const std::filesystem::path& assetDir) {
    int bad = 0;
    int checked = 0;
    for (const auto& file : jsonFiles(assetDir / "scenes")) {
        ++checked;
        std::string error;
        // Each file gets a builder of its own, so errors of one file are not counted against the
        // next.
        engine::SceneBuilder builder(engine.assets(), engine::Registry::global());
        if (auto doc = engine::readJsonFile(file, error))
            builder.buildScene(*doc, file.string());
        if (!report(file, builder, error))
            ++bad;
    }
    // Level contents are prefabs too, kept in a folder of their own.
    std::vector<std::filesystem::path> prefabFiles = jsonFiles(assetDir / "prefabs");
    for (auto& level : jsonFiles(assetDir / "levels"))
        prefabFiles.push_back(std::move(level));
    for (const auto& file : prefabFiles) {
        ++checked;
        std::string error;
        engine::SceneBuilder builder(engine.assets(), engine::Registry::global());
        // Assets are loaded by their path below the asset folder, such as "prefabs/" or "levels/"
        // and the rest, not by the full path the folder walk returns.
        const auto relative = std::filesystem::relative(file, assetDir).string();
        if (auto prefab = engine.assets().load<engine::Prefab>(relative, error)) {
            builder.buildPrefab(*prefab);
        }
        if (!report(file, builder, error))
            ++bad;
    }
    // A name without a file raises the count of bad entries but not of checked ones: 40 good files
    // and one such name print "checked 40 scene and prefab files: 1 with errors".
    for (const auto& name : engine.scenes().buildList()) {
        if (!engine.scenes().sceneFile(name)) {
            std::fprintf(stderr, "assets/settings/build.json: scene \"%s\" has no file\n",
                         name.c_str());
            ++bad;
        }
    }
    // The formatted string is a temporary that lives until printf returns, so its c_str() may be
    // used here but not kept for a later statement.
    std::printf("checked %d scene and prefab files: %s\n", checked,
                bad == 0 ? "no errors" : fmt::format("{} with errors", bad).c_str());
    return bad;
}

}  // namespace app
