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
#include "engine/services/SaveProblemNotice.h"
#include "game/GameComponents.h"
#include "game/ads/AdsSetup.h"
#include "game/frontend/FrontendSetup.h"

namespace app {
namespace {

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
    const auto folder = cmd.dataDir.value_or(engine::defaultDataDir());
    auto store = std::make_unique<engine::SqlitePreferenceStore>(folder);
    if (cmd.freshData)
        store->deleteAll();
    engine::Prefs::install(std::move(store));
    return true;
}

}  // namespace

bool setUpGame(engine::Engine& engine, const CommandLine& cmd, bool headless, std::string& error) {
    engine::registerEngineComponents();
    game::registerGameComponents();
    if (!readBuildList(engine, cmd.assetDir, error))
        return false;
    if (!cmd.checkScenes && !cmd.describeComponents) {
        if (!installPreferences(cmd, error))
            return false;
        engine::installSaveProblemNotice(engine, cmd.assetDir / "settings" / "save_notice.json");
    }
    engine::installAudio(engine, headless);
    engine::installPhysics(engine);
    if (!game::setUpAds(engine, cmd.dataDir, headless, error))
        return false;
    game::setUpFrontend(engine, cmd.dataDir, headless);
    return true;
}

void useThrowawayPreferences() {
    engine::Prefs::install(std::make_unique<engine::MemoryPreferenceStore>());
}

std::optional<int> runWindow(engine::Engine& engine, const CommandLine& cmd) {
    std::string error;
    engine::WindowOptions options;
    options.frameCap = cmd.frameCap;
    auto window = engine::GameWindow::open(engine, options, error);
    if (!window) {
        engine::Log::error("no window: " + error);
        return std::nullopt;
    }
    engine::installInputDevices(engine).openDevices();
    const std::string scene = cmd.scene.value_or(engine.scenes().buildList().front());
    if (!engine.scenes().loadSceneNow(scene))
        return 2;
    return window->run(cmd.frames, cmd.screenshot);
}

}  // namespace app
