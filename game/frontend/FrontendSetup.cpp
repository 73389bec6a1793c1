#include "game/frontend/FrontendSetup.h"

#include <fmt/format.h>

#include "engine/prefs/DataDir.h"
#include "engine/services/AppScenarioSteps.h"
#include "engine/services/Application.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/NotificationToast.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/core/GameConstants.h"

namespace game {
namespace {

// expect { "gameplayModeID": 1 }: the mode the next level will be played in.
std::string checkGameplayMode(const nlohmann::json& c, engine::ScenarioRunner::Context&) {
    if (!c["gameplayModeID"].is_number_integer())
        return "\"gameplayModeID\" takes 0, 1 or 2";
    const int expected = c["gameplayModeID"].get<int>();
    return GameConstants::gameplayModeID == expected
               ? ""
               : fmt::format("gameplayModeID is {}, expected {}", GameConstants::gameplayModeID,
                             expected);
}

}  // namespace

void setUpFrontend(engine::Engine& engine, const std::optional<std::filesystem::path>& dataDir,
                   bool headless) {
    engine::Application::setHeadless(headless);
    engine::registerAppScenarioSteps();
    engine::ScenarioRunner::registerCheck("gameplayModeID", checkGameplayMode);
    if (headless) {
        engine::LocalNotifications::install({});
        return;
    }
    engine::LocalNotifications::install(dataDir.value_or(engine::defaultDataDir()));
    engine::showDueNotificationsAtFirstScene(engine);
}

}  // namespace game
