/*
 * Gives UTC time in whole seconds, either from the device clock or from a set moment that moves
 * with the engine's real-time clock. The static methods share one ClockState, which holds the mode
 * and the time added by `advance`. That added time counts in both modes, and `setFixed` and
 * `useDeviceClock` each put it back to zero.
 */
#include "engine/services/UtcClock.h"

#include "engine/platform/Engine.h"
#include "engine/services/LocalClock.h"

namespace engine {
namespace {

struct ClockState {
    bool fixed = false;
    UtcClock::TimePoint start{};
    double startRealtime = 0.0;
    std::chrono::seconds away{0};
};

ClockState& state() {
    static ClockState s;
    return s;
}

double engineRealtime() {
    // A clock fixed while no engine exists starts from 0 and, until there is one, moves only
    // through `advance`.
    return Engine::exists() ? Engine::current().time().realtimeSinceStartup() : 0.0;
}

const LocalDateTime kEpoch{1970, 1, 1, 0, 0, 0};

}  // namespace

UtcClock::TimePoint UtcClock::now() {
    auto& s = state();
    if (s.fixed) {
        // The cast drops the fraction, so 2.9 seconds of running count as 2.
        const auto ran =
            std::chrono::seconds(static_cast<long long>(engineRealtime() - s.startRealtime));
        return s.start + ran + s.away;
    }
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) + s.away;
}

void UtcClock::setFixed(TimePoint start) {
    auto& s = state();
    s.fixed = true;
    s.start = start;
    s.startRealtime = engineRealtime();
    s.away = std::chrono::seconds{0};
}

void UtcClock::useDeviceClock() {
    state().fixed = false;
    state().away = std::chrono::seconds{0};
}

bool UtcClock::fixed() {
    return state().fixed;
}

void UtcClock::advance(std::chrono::seconds by) {
    state().away += by;
}

std::string UtcClock::iso(TimePoint t) {
    return kEpoch.plusSeconds(t.time_since_epoch().count()).iso() + "Z";
}

std::optional<UtcClock::TimePoint> UtcClock::parseIso(const std::string& text) {
    std::string body = text;
    // The Z is stripped, not required: text without it is read as UTC too.
    if (!body.empty() && body.back() == 'Z')
        body.pop_back();
    auto t = LocalDateTime::parseIso(body);
    if (!t)
        return std::nullopt;
    const long long seconds = static_cast<long long>(t->daysSinceEpoch()) * 86400 + t->hour * 3600 +
                              t->minute * 60 + t->second;
    return TimePoint{std::chrono::seconds{seconds}};
}

}  // namespace engine
