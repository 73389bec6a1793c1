/*
 * Takes a bare engine to the point where a scene can be loaded, and runs it in a window if asked.
 * setUpGame works through its steps in a fixed order and stops at the first that fails, leaving
 * the reason in `error`. Which preference store is installed depends on the command line: one in
 * memory for a plain scenario, one on disk otherwise, and none for the scene check and the
 * component list. The restart step repeats part of the same setup in the middle of a scenario, so
 * a change to the setup may need its counterpart there.
 */
#include "app/GameSetup.h"

#include <fmt/format.h>

#include "engine/EngineComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/InputDevices.h"
#include "engine/io/JsonFile.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Engine.h"
#include "engine/platform/GameWindow.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/render/DisplaySettings.h"
#include "engine/services/SaveProblemNotice.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/GameComponents.h"
#include "game/ads/AdsSetup.h"
#include "game/frontend/FrontendSetup.h"
#include "game/storage/PrefKeys.h"

namespace app {
namespace {

// The engine's list is set only after the file was both read and understood; on failure it is left
// as it was and `error` holds the reason.
bool readBuildList(engine::Engine& engine, const std::filesystem::path& assetDir,
                   std::string& error) {
    const auto file = assetDir / "settings" / "build.json";
    auto doc = engine::readJsonFile(file, error);
    std::vector<std::string> scenes;
    if (!doc || !engine::SceneManager::readBuildList(*doc, file.string(), scenes, error))
        return false;
    engine.scenes().setBuildList(std::move(scenes));
    return true;
}

bool installPreferences(const CommandLine& cmd, std::string& error) {
    // A scenario without a data folder plays on a store of its own that nothing keeps.
    if (cmd.scenario && !cmd.dataDir) {
        engine::Prefs::install(std::make_unique<engine::MemoryPreferenceStore>());
        return true;
    }
    // A scenario starts from an empty store; clearing a real folder must be asked for.
    if (cmd.scenario && !cmd.freshData) {
        error = "a scenario starts from a fresh store: add --fresh-data to clear " +
                cmd.dataDir->string() + ", or leave out --data-dir";
        return false;
    }
    // Two kinds of run get here: one without a scenario, and a scenario with both --data-dir and
    // --fresh-data. Without --data-dir, --fresh-data clears the default folder.
    const auto folder = cmd.dataDir.value_or(engine::defaultDataDir());
    auto store = std::make_unique<engine::SqlitePreferenceStore>(folder);
    if (cmd.freshData)
        store->deleteAll();
    engine::Prefs::install(std::move(store));
    return true;
}

// { "restart": true } or { "restart": "MainMenu" }: the game quits and starts again on the same
// data folder, in the build's first scene or the one named. Everything of the old run goes; what
// comes back is only what the preference store kept on disk.
void registerRestartStep(engine::Engine& engine, std::optional<std::filesystem::path> dataDir) {
    // The step returns an empty string for success and the reason otherwise. It holds the engine
    // by reference, so the engine must outlive the registered step, while the folder is a copy.
    engine::ScenarioRunner::registerStep(
        "restart", [&engine, dataDir](const nlohmann::json& s, engine::ScenarioRunner::Context&) {
            if (!dataDir)
                return std::string(
                    "a restart needs --data-dir: a store in memory is gone with the run");
            // The scenes go first, while the old store is still installed, so an object that
            // writes a preference as it leaves still reaches that store.
            engine.scenes().unloadAll();
            game::resetGameState();
            engine::Prefs::install(nullptr);  // closes the store before it opens again
            // An argument is evaluated before the call, so without the separate install(nullptr)
            // the new store would be made while the old one was still installed on the same
            // folder.
            engine::Prefs::install(std::make_unique<engine::SqlitePreferenceStore>(*dataDir));
            engine.input().reset();
            std::string error;
            if (!engine::installInputDevices(engine, error))
                return error;
            // Any value that is not a string, even false, means the first scene of the build.
            const std::string scene = s["restart"].is_string()
                                          ? s["restart"].get<std::string>()
                                          : engine.scenes().buildList().front();
            return engine.scenes().loadSceneNow(scene)
                       ? std::string()
                       : fmt::format("the scene \"{}\" did not load after the restart", scene);
        });
}

}  // namespace

// `headless` is wider than cmd.headless: main passes true for every scenario, even one played in a
// window. The steps below must use the parameter where they need to know.
bool setUpGame(engine::Engine& engine, const CommandLine& cmd, bool headless, std::string& error) {
    engine::registerEngineComponents();
    game::registerGameComponents();
    if (!readBuildList(engine, cmd.assetDir, error))
        return false;
    if (cmd.sceneFolder)
        engine.scenes().addSearchFolder(*cmd.sceneFolder);
    // The scene check and the component list only read content, so no store is installed for them
    // and the player's data folder is not opened here.
    if (!cmd.checkScenes && !cmd.describeComponents) {
        if (!installPreferences(cmd, error))
            return false;
        engine::installSaveProblemNotice(engine, cmd.assetDir / "settings" / "save_notice.json");
    }
    if (cmd.level)
        engine::Prefs::keepForThisRun(game::PrefKeys::LevelNo.name(), *cmd.level);
    if (!engine::installInputDevices(engine, error))
        return false;
    engine::installAudio(engine, headless);
    engine::installPhysics(engine);
    if (!game::setUpAds(engine, cmd.dataDir, headless, error))
        return false;
    game::setUpFrontend(engine, cmd.dataDir, headless);
    // The test is whether a value was given, not whether it is nonzero: 0 stands for the automatic
    // choice and must be passed on as well.
    if (cmd.renderScale)
        engine::displaySettings(engine).setRenderScalePercent(*cmd.renderScale);
    registerRestartStep(engine, cmd.dataDir);
    return true;
}

void useThrowawayPreferences() {
    engine::Prefs::install(std::make_unique<engine::MemoryPreferenceStore>());
}

// There are three outcomes: nothing when no window opened, which main answers with the headless
// demo; 2 when the first scene did not load; otherwise what the window's run returns.
std::optional<int> runWindow(engine::Engine& engine, const CommandLine& cmd) {
    std::string error;
    engine::WindowOptions options;
    options.frameCap = cmd.frameCap;
    auto window = engine::GameWindow::open(engine, options, error);
    if (!window) {
        engine::Log::error("no window: " + error);
        return std::nullopt;
    }
    // The service is asked for by type and may be absent, in which case the window runs without
    // opening devices.
    if (auto* devices = engine.service<engine::InputDevices>())
        devices->openDevices();
    // value_or evaluates its argument even when a scene was named, so the build list must hold at
    // least one scene in either case.
    const std::string scene = cmd.scene.value_or(engine.scenes().buildList().front());
    if (!engine.scenes().loadSceneNow(scene))
        return 2;
    return window->run(cmd.frames, cmd.screenshot);
}

}  // namespace app
