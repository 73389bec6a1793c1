#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace game {

// What the scenario step "requestRewardedVideo" logs when its grant runs.
inline constexpr const char* kScenarioGrantLine = "**** scenario reward granted ****";

// The ad network, the analytics back end and their scenario steps for one run. Analytics events
// go to the data folder when there is one; a headless run without one keeps them in memory.
// False, with the file and the problem in `error`, when settings/ads.json is broken.
bool setUpAds(engine::Engine& engine, const std::optional<std::filesystem::path>& dataDir,
              bool headless, std::string& error);

}  // namespace game
