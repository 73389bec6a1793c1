/*
 * Prepares the services and settings the menus rely on, in one call at startup. setUpFrontend()
 * records whether the run is headless, reads the platform, applies the stored graphics settings,
 * then registers the scenario steps and the scene hook. Only the notification setup differs
 * between the two kinds of run, which is why it comes last and the headless branch returns early.
 */
#include "game/frontend/FrontendSetup.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/io/JsonFile.h"
#include "engine/platform/Engine.h"
#include "engine/prefs/DataDir.h"
#include "engine/services/AppScenarioSteps.h"
#include "engine/services/Application.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/NotificationToast.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/core/GameConstants.h"
#include "game/frontend/GraphicsSettings.h"
#include "game/frontend/PlayerControls.h"

namespace game {
namespace {

// expect { "gameplayModeID": 1 }: the mode the next level will be played in.
std::string checkGameplayMode(const nlohmann::json& c, engine::ScenarioRunner::Context&) {
    // The type is tested before the conversion, so a string or a fraction such as 1.0 gets this
    // message instead of a comparison.
    if (!c["gameplayModeID"].is_number_integer())
        return "\"gameplayModeID\" takes 0, 1 or 2";
    const int expected = static_cast<int>(engine::wholeNumber(c["gameplayModeID"]));
    // An empty string means the mode matches; otherwise the text gives both numbers.
    return GameConstants::gameplayModeID == expected
               ? ""
               : fmt::format("gameplayModeID is {}, expected {}", GameConstants::gameplayModeID,
                             expected);
}

// A missing or broken setting leaves the desktop default and says which file is at fault.
void readPlatformSetting(engine::Engine& engine) {
    const auto file = engine.assets().root() / "settings" / "platform.json";
    // Having no settings file is normal and is not logged; only a file that exists but cannot be
    // used is reported.
    if (!std::filesystem::exists(file))
        return;
    std::string error;
    auto doc = engine::readJsonFile(file, error);
    if (!doc) {
        engine::Log::error(error);
        return;
    }
    // The root must be an object before it is indexed by name, since nlohmann's operator[] throws
    // on an array or a number.
    const bool named = doc->is_object() && doc->contains("platform");
    const std::string kind = !named ? std::string("(missing)")
                             : (*doc)["platform"].is_string()
                                 ? (*doc)["platform"].get<std::string>()
                                 : (*doc)["platform"].dump();
    // A value of another type is turned into its JSON text for the error message, so 3 is reported
    // as "3" and matches no platform name.
    for (auto k :
         {engine::PlatformKind::Android, engine::PlatformKind::IOS, engine::PlatformKind::Other}) {
        if (kind == engine::platformKindName(k)) {
            engine::Application::setPlatform(k);
            return;
        }
    }
    engine::Log::error(
        fmt::format("{}: \"platform\" is \"{}\"; it takes \"android\", \"ios\" or \"other\"",
                    file.string(), kind));
}

}  // namespace

void setUpFrontend(engine::Engine& engine, const std::optional<std::filesystem::path>& dataDir,
                   bool headless) {
    engine::Application::setHeadless(headless);
    readPlatformSetting(engine);
    GraphicsSettings::applyStoredSettings(engine);
    engine::registerAppScenarioSteps();
    engine::ScenarioRunner::registerCheck("gameplayModeID", checkGameplayMode);
    // The hook runs on each scene load, so the player's controls are applied again for every new
    // scene.
    engine.scenes().addSceneLoadedHook([](engine::Scene&) { applyPlayerControls(); });
    if (headless) {
        engine::LocalNotifications::install({});
        return;
    }
    // The folder given by the caller wins over the default one. The install has to come before the
    // next line, which shows the reminders that are due.
    engine::LocalNotifications::install(dataDir.value_or(engine::defaultDataDir()));
    engine::showDueNotificationsAtFirstScene(engine);
}

}  // namespace game
