#include "game/frontend/FrontendSetup.h"

#include "engine/prefs/DataDir.h"
#include "engine/services/AppScenarioSteps.h"
#include "engine/services/Application.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/NotificationToast.h"

namespace game {

void setUpFrontend(engine::Engine& engine, const std::optional<std::filesystem::path>& dataDir,
                   bool headless) {
    engine::Application::setHeadless(headless);
    engine::registerAppScenarioSteps();
    if (headless) {
        engine::LocalNotifications::install({});
        return;
    }
    engine::LocalNotifications::install(dataDir.value_or(engine::defaultDataDir()));
    engine::showDueNotificationsAtFirstScene(engine);
}

}  // namespace game
