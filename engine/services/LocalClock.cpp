#include "engine/services/LocalClock.h"

#include <ctime>
#include <fmt/format.h>

#include "engine/platform/Engine.h"

namespace engine {
namespace {

struct ClockState {
    bool fixed = false;
    LocalDateTime start;
    double startRealtime = 0.0;
};

ClockState& state() {
    static ClockState s;
    return s;
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
long daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(long z, int& y, int& m, int& d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

}  // namespace

std::string LocalDateTime::iso() const {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", year, month, day, hour, minute,
                       second);
}

std::optional<LocalDateTime> LocalDateTime::parseIso(const std::string& text) {
    LocalDateTime t;
    char sep = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &t.year, &t.month, &t.day, &sep,
                    &t.hour, &t.minute, &t.second) != 7 ||
        (sep != 'T' && sep != ' ')) {
        return std::nullopt;
    }
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
        t.second > 60) {
        return std::nullopt;
    }
    return t;
}

long LocalDateTime::daysSinceEpoch() const { return daysFromCivil(year, month, day); }

LocalDateTime LocalDateTime::plusSeconds(long long seconds) const {
    long long total = static_cast<long long>(daysSinceEpoch()) * 86400 + hour * 3600 +
                      minute * 60 + second + seconds;
    long days = static_cast<long>(total >= 0 ? total / 86400 : (total - 86399) / 86400);
    long long rest = total - static_cast<long long>(days) * 86400;
    LocalDateTime out;
    civilFromDays(days, out.year, out.month, out.day);
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest % 3600 / 60);
    out.second = static_cast<int>(rest % 60);
    return out;
}

LocalDateTime LocalClock::now() {
    auto& s = state();
    if (s.fixed) {
        const double real = Engine::exists() ? Engine::current().time().realtimeSinceStartup() : 0.0;
        return s.start.plusSeconds(static_cast<long long>(real - s.startRealtime));
    }
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour,        local.tm_min,     local.tm_sec};
}

void LocalClock::setFixed(const LocalDateTime& start) {
    auto& s = state();
    s.fixed = true;
    s.start = start;
    s.startRealtime = Engine::exists() ? Engine::current().time().realtimeSinceStartup() : 0.0;
}

void LocalClock::useDeviceClock() { state().fixed = false; }

bool LocalClock::fixed() { return state().fixed; }

}  // namespace engine
