#pragma once

#include <string>

namespace game {

// The two shapes of the game's analytics events, over the platform's design event.
class AnalyticsWrapper {
  public:
    // "LogScreen:" + ScreenName
    static void LogScreen(const std::string& ScreenName);
    // EventType + ":" + EventName + ":" + Value
    static void LogEvent(const std::string& EventType, const std::string& EventName, int Value);
};

}  // namespace game
