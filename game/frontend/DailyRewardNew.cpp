/*
 * Offers one more open level when the game is started on a later calendar day than the stored one.
 * start() compares the stored moment with the clock, and a first run or an unreadable value only
 * stores the present moment and schedules a reminder. On a later day it also shows the panel,
 * whose claim button runs dailyRewardComplete().
 */
#include "game/frontend/DailyRewardNew.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/LocalNotifications.h"
#include "game/frontend/MenuActions.h"
#include "game/storage/PrefKeys.h"

namespace game {
namespace {

constexpr long long kOneDay = 24 * 60 * 60;
constexpr int kLevelCount = 10;

}  // namespace

void DailyRewardNew::describe(engine::ClassBuilder<DailyRewardNew>& c) {
    c.doc("Daily reward: a new calendar day opens one more level; reminder a day ahead.");
    c.field("dailyRewardPanel", &DailyRewardNew::dailyRewardPanel, "Panel with the claim button");
    c.method("dailyRewardComplete", &DailyRewardNew::dailyRewardComplete, "Claim");
}

std::optional<engine::LocalDateTime> DailyRewardNew::readStored(const std::string& text) {
    // The order matters for what is tried first: the form this game writes, and only when that
    // fails the locale form.
    if (auto iso = engine::LocalDateTime::parseIso(text))
        return iso;
    return engine::LocalDateTime::parseLocale(text);
}

void DailyRewardNew::start() {
    // The warning below names the key through LastDateTimeStr, so the build stops if that name and
    // the real key drift apart.
    static_assert(std::string_view(LastDateTimeStr) == PrefKeys::LastDateTime.name());
    DateTimeNow = engine::LocalClock::now();
    if (!PrefKeys::LastDateTime.exists()) {
        scheduleReminder();
        storeNow();
        return;
    }
    const std::string stored = PrefKeys::LastDateTime.get();
    auto last = readStored(stored);
    // A value no reader understands (a hand-edited store, a locale we cannot parse) counts as a
    // first run: the day starts over from now, and nothing the player earned is touched.
    if (!last) {
        engine::Log::warning(fmt::format(
            "\"{}\" holds \"{}\", which is not a date; the daily reward starts again from today",
            LastDateTimeStr, stored));
        scheduleReminder();
        storeNow();
        return;
    }
    DateTimeLast = *last;
    // Day numbers are compared, not elapsed hours: 23:50 to 00:10 counts as a new day, 00:10 to
    // 23:50 does not. A clock set back also ends here and leaves the stored date alone.
    if (DateTimeNow.daysSinceEpoch() <= DateTimeLast.daysSinceEpoch())
        return;
    scheduleReminder();
    engine::setActive(dailyRewardPanel, true);
    // Storing today's date makes another start on the same day return at the check above.
    storeNow();
}

void DailyRewardNew::scheduleReminder() {
    engine::LocalNotification reminder;
    reminder.title = kReminderTitle;
    reminder.text = kReminderText;
    reminder.largeIcon = "app_icon";
    reminder.smallIcon = "bell";
    reminder.smallIconColor = "#2F6BFF";
    reminder.silent = false;
    engine::LocalNotifications::schedule(reminder, kOneDay);
}

void DailyRewardNew::storeNow() {
    PrefKeys::LastDateTime.set(engine::LocalClock::now().iso());
}

void DailyRewardNew::dailyRewardComplete() {
    engine::setActive(dailyRewardPanel, false);
    // A store with 0 counts as having level 1 open, so the first claim goes from 0 to 1 to 2.
    // Later claims add one, and at 10 the number stays 10.
    if (PrefKeys::LevelOpened.get() == 0)
        PrefKeys::LevelOpened.set(1);
    PrefKeys::LevelOpened.set(std::min(PrefKeys::LevelOpened.get() + 1, kLevelCount));
}

}  // namespace game
