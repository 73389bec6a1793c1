#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/LocalClock.h"

namespace engine {

// A reminder the device shows later, whether or not the game is running.
struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;  // e.g. "bell"
    std::string smallIconColor = "#2F6BFF";
    std::string largeIcon;  // e.g. "app_icon"
    bool silent = false;
    LocalDateTime due;
};

// Local notifications. A phone shows them at their time. On a desktop they are kept in
// notifications.json in the data folder and come up as a toast in the game at the next start
// after they fell due; in headless runs (and without a data folder) they are only recorded.
class LocalNotifications {
  public:
    // Where this run keeps them; an empty folder keeps them in memory only.
    static void install(const std::filesystem::path& dataDir);
    static void schedule(LocalNotification notification, long long delaySeconds);

    // Everything scheduled in this run, in order.
    static const std::vector<LocalNotification>& scheduled();
    // The kept notifications that are due now; they leave the file.
    static std::vector<LocalNotification> takeDue();
    // The kept file; empty when there is none.
    static std::filesystem::path file();

    static void resetForNewRun();
};

}  // namespace engine
