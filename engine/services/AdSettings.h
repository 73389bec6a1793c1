#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What settings/ads.json says: the ad unit identifiers of each slot in the order they are tried,
// the test devices, how long a rewarded advert plays, and how the simulated ad network answers
// each identifier on a desktop or in a test.
struct AdSettings {
    struct Unit {
        std::string id;
        bool fills = true;
        double latencySeconds = 0.5;  // real seconds from request to answer
    };
    struct Slot {
        std::vector<Unit> units;
    };

    std::map<std::string, Slot> slots;
    std::vector<std::string> testDeviceIds;
    double rewardedSeconds = 15.0;  // a rewarded advert pays out when watched this long
    double startSeconds = 0.2;      // from starting the SDK to its completion callback

    std::vector<std::string> unitIds(const std::string& slot) const;
    // The slot and settings of an identifier; nothing for an identifier the file does not name.
    const Unit* unit(const std::string& adUnitId, std::string* slotName = nullptr) const;

    // On failure returns nothing and names the file and the problem in `error`.
    static std::optional<AdSettings> fromJson(const nlohmann::json& doc,
                                              const std::string& fileName, std::string& error);
    static std::optional<AdSettings> load(const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
