#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace engine {

// Where game code gets the wall-clock time in UTC (spacing adverts, stamping analytics events).
// On a device it is the device clock; in headless runs it starts at a set moment and advances with
// the engine's real-time clock, so every run sees the same times.
class UtcClock {
  public:
    using TimePoint = std::chrono::sys_seconds;

    static TimePoint now();
    static void setFixed(TimePoint start);
    static void useDeviceClock();
    static bool fixed();
    // The wall clock moves on without the game running: the player was away from the app.
    static void advance(std::chrono::seconds by);

    // "2026-12-23T10:00:00Z"
    static std::string iso(TimePoint t);
    static std::optional<TimePoint> parseIso(const std::string& text);
};

}  // namespace engine
