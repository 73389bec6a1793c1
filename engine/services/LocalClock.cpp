/*
 * Converts between calendar dates, day and second counts and text, and supplies the local time
 * from the device or from a clock pinned to a set moment. The clock's mode sits in one static
 * state; when pinned, now() adds the engine's elapsed real time to the stored start. plusSeconds
 * does that by turning the date into a count of seconds and back, so month and leap-year carries
 * come from the two civil-date helpers.
 */
#include "engine/services/LocalClock.h"

#include <fmt/format.h>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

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
    // Years run from March here, which puts the leap day last, so January and February count to
    // the year before. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 *
    // 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil. Day 0 becomes 719468, then era 4, doe 135080, yoe 369, doy 306 and
// mp 10, which reads back as 1 January; the last line restores the year that the March start took
// off.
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
    // Seven conversions must succeed, so a date without a time is refused. %c takes any character,
    // which is why the separator is checked after it.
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

long LocalDateTime::daysSinceEpoch() const {
    return daysFromCivil(year, month, day);
}

// No time zone enters: the local date is counted as if it were UTC, so the result suits comparing
// local times, not use as a Unix timestamp.
long long LocalDateTime::secondsSinceEpoch() const {
    return static_cast<long long>(daysSinceEpoch()) * 86400 + hour * 3600 + minute * 60 + second;
}

namespace {

// std::locale("") throws when the environment names a locale the system does not have; the classic
// one then serves.
std::locale deviceLocale() {
    try {
        return std::locale("");
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
}

bool inRange(const std::tm& t) {
    return t.tm_mon >= 0 && t.tm_mon < 12 && t.tm_mday >= 1 && t.tm_mday <= 31 && t.tm_hour >= 0 &&
           t.tm_hour < 24 && t.tm_min >= 0 && t.tm_min < 60 && t.tm_sec >= 0 && t.tm_sec <= 60;
}

std::optional<LocalDateTime> parseWith(const std::string& text, const std::locale& locale,
                                       const char* format) {
    std::tm t{};
    // Day 0 is out of range, so inRange catches a format that sets no day.
    t.tm_mday = 0;
    std::istringstream in(text);
    in.imbue(locale);
    in >> std::get_time(&t, format);
    if (in.fail() || !inRange(t))
        return std::nullopt;
    in >> std::ws;
    // Leftover text is a failure: with the 24-hour format, "12/23/2026 10:00:00 PM" stops before
    // PM, which lets parseLocale go on to the 12-hour one.
    if (!in.eof())
        return std::nullopt;
    int year = t.tm_year + 1900;
    if (year < 100)
        year += 2000;  // a two-digit year of a short date
    return LocalDateTime{year, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace

std::string LocalDateTime::localeText() const {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    std::ostringstream out;
    out.imbue(deviceLocale());
    out << std::put_time(&t, "%x %X");
    return out.str();
}

std::optional<LocalDateTime> LocalDateTime::parseLocale(const std::string& text) {
    if (auto t = parseWith(text, deviceLocale(), "%x %X"))
        return t;
    // The general form of the locale-independent culture, with and without a 12-hour clock.
    for (const char* format : {"%m/%d/%Y %H:%M:%S", "%m/%d/%Y %I:%M:%S %p"}) {
        if (auto t = parseWith(text, std::locale::classic(), format))
            return t;
    }
    return std::nullopt;
}

LocalDateTime LocalDateTime::plusSeconds(long long seconds) const {
    long long total = secondsSinceEpoch() + seconds;
    // Integer division rounds towards zero, so negative totals are shifted to round down. One
    // second before the epoch, (-1 - 86399) / 86400 is day -1 and rest is 86399, or 23:59:59.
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
        const double real =
            Engine::exists() ? Engine::current().time().realtimeSinceStartup() : 0.0;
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

void LocalClock::useDeviceClock() {
    state().fixed = false;
}

bool LocalClock::fixed() {
    return state().fixed;
}

// Moving start is enough, since the elapsed part is measured from startRealtime, which stays as it
// was.
void LocalClock::advance(long long seconds) {
    auto& s = state();
    if (s.fixed)
        s.start = s.start.plusSeconds(seconds);
}

}  // namespace engine
