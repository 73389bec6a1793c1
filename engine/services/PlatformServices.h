#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Engine;

// Puts the ad network and the analytics back end of this platform in place as the engine's
// AdsSdk and AnalyticsSdk services, with settings/ads.json as the AdSettings service: the
// simulated network over those settings, and events
// appended to the data folder (none: kept in memory). A headless run gets a fixed UTC clock.
// False, with the file and the problem in `error`, when the ad settings are broken.
bool installAdAndAnalyticsServices(Engine& engine, const std::filesystem::path& analyticsDir,
                                   bool headless, std::string& error);

}  // namespace engine
