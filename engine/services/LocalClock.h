#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace engine {

// A local calendar date and time, as the player's device shows it.
struct LocalDateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    bool operator==(const LocalDateTime&) const = default;
    // "2026-12-23T10:00:00", the form the game stores; locale-independent.
    std::string iso() const;
    static std::optional<LocalDateTime> parseIso(const std::string& text);
    // The date only, as a day count, for "is it a later calendar day?".
    long daysSinceEpoch() const;
    LocalDateTime plusSeconds(long long seconds) const;
};

// Where game code gets the local date and time. On a device it is the device clock; in headless
// runs and scenarios it starts at a set moment and advances with the game's real-time clock, so
// every run sees the same dates.
class LocalClock {
public:
    static LocalDateTime now();
    // Fixes the clock: from now on it reads `start` plus the real time the engine has run since.
    static void setFixed(const LocalDateTime& start);
    static void useDeviceClock();
    static bool fixed();
};

}  // namespace engine
