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
    // The device locale's general form: its short date, then its long time. Older saves hold
    // this, and it breaks when the player changes the phone's language.
    std::string localeText() const;
    // Read back with the device locale (and the locale-independent general form).
    static std::optional<LocalDateTime> parseLocale(const std::string& text);
    // The date only, as a day count, for "is it a later calendar day?".
    long daysSinceEpoch() const;
    long long secondsSinceEpoch() const;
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
    // A fixed clock jumps on by this much: the player was away from the app. A device clock is
    // left alone.
    static void advance(long long seconds);
};

}  // namespace engine
