/*
 * Loads the ad settings, then registers the ad and analytics objects with the engine; a failed
 * load returns before a service is set.
 */
#include "engine/services/PlatformServices.h"

#include "engine/platform/Engine.h"
#include "engine/services/AdSettings.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "engine/services/SimulatedAdNetwork.h"
#include "engine/services/UtcClock.h"

namespace engine {

bool installAdAndAnalyticsServices(Engine& engine, const std::filesystem::path& analyticsDir,
                                   bool headless, std::string& error) {
    auto settings = AdSettings::load(engine.assets().root() / "settings" / "ads.json", error);
    if (!settings)
        return false;
    // The game reads its ad unit identifiers from the settings whatever network serves them.
    engine.setService<AdSettings>(std::make_shared<AdSettings>(*settings));
    // The AdSettings service above took a copy, so the settings can be moved from here, but not
    // earlier.
    auto network = std::make_shared<SimulatedAdNetwork>(engine, std::move(*settings));
    // One object is registered under both the interface and its concrete type, so controls used
    // through one act on the adverts made through the other.
    engine.setService<AdsSdk>(network);
    engine.setService<SimulatedAdNetwork>(network);
    auto analytics = std::make_shared<JsonLinesAnalytics>(analyticsDir);
    engine.setService<AnalyticsSdk>(analytics);
    engine.setService<JsonLinesAnalytics>(analytics);
    if (headless)
        UtcClock::setFixed(*UtcClock::parseIso("2026-12-23T10:00:00Z"));
    return true;
}

}  // namespace engine
