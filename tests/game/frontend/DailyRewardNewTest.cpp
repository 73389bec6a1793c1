/*
 * Checks when the daily reward panel appears, what is scheduled and stored at that moment, and
 * what a claim gives. Opening the menu at a fixed clock time makes the component compare the
 * stored date with now by calendar day. When a reward is due, or no usable date is stored, it
 * stamps the current time and schedules a reminder; otherwise it leaves both alone. Stored dates
 * have to be in place before the menu opens, since the decision falls during its first frame.
 */
#include "game/frontend/DailyRewardNew.h"

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/LocalClock.h"
#include "engine/services/LocalNotifications.h"
#include "game/GameComponents.h"
#include "game/storage/PrefKeys.h"
#include "tests/support/GameTest.h"

namespace {

using engine::LocalDateTime;
using game::PrefKeys;

class DailyRewardTest : public testing_support::GameTest {
  protected:
    // The menu scene's part that matters: the component and its panel.
    void openMenuAt(const std::string& now) {
        // The clock is fixed before loading so that the component's first frame sees it. The text
        // must be valid ISO, as the parsed result is dereferenced directly.
        engine::LocalClock::setFixed(*LocalDateTime::parseIso(now));
        loadScene("MainMenu", R"({ "objects": [
            { "name": "Panel", "active": false },
            { "name": "Daily", "components": [
                { "type": "DailyRewardNew", "dailyRewardPanel": "Panel" } ] } ] })");
        runFrames(1);
    }
    bool panelShown() { return find("Panel").activeSelf(); }
    std::size_t reminders() { return engine::LocalNotifications::scheduled().size(); }
};

// Days are compared by date and not by elapsed hours: two minutes across midnight are enough,
// while 14.5 hours within one day are not.
TEST_F(DailyRewardTest, DueOnlyOnALaterCalendarDay) {
    struct Case {
        const char* what;
        const char* stored;
        const char* now;
        bool due;
    } cases[] = {
        {"23:59 yesterday, 00:01 today", "2026-12-22T23:59:00", "2026-12-23T00:01:00", true},
        {"this morning, this evening", "2026-12-23T07:00:00", "2026-12-23T21:30:00", false},
        {"last day of a month", "2026-11-30T22:00:00", "2026-12-01T08:00:00", true},
        {"31 December, 1 January", "2026-12-31T23:00:00", "2027-01-01T00:00:05", true},
        {"the 28th of February of a leap year", "2028-02-28T12:00:00", "2028-02-29T12:00:00", true},
        {"a clock moved back a day", "2026-12-23T10:00:00", "2026-12-22T10:00:00", false},
        {"a save in the locale form", "12/22/2026 10:00:00 PM", "2026-12-23T09:00:00", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh state, or a reminder from an earlier case could be counted in
        // the next.
        game::resetGameState();
        PrefKeys::LastDateTime.set(c.stored);
        openMenuAt(c.now);
        EXPECT_EQ(panelShown(), c.due);
        EXPECT_EQ(reminders(), c.due ? 1u : 0u);
        // The stamp moves only when a reward is due. After the clock goes back a day the later
        // date stays stored, so turning the clock back and forth earns nothing extra. A date in
        // the locale form is replaced by an ISO one.
        EXPECT_EQ(PrefKeys::LastDateTime.get(), c.due ? std::string(c.now) : std::string(c.stored));
    }
}

TEST_F(DailyRewardTest, AFirstRunOrAnUnreadableValueSchedulesOneReminderADayAheadAndShowsNothing) {
    for (const char* stored : {"", "not a date", "31/31/2026 99:00:00"}) {
        SCOPED_TRACE(stored);
        game::resetGameState();
        // A new store drops the date and level written in the previous round.
        engine::Prefs::install(std::make_unique<engine::MemoryPreferenceStore>());
        if (*stored)
            PrefKeys::LastDateTime.set(stored);
        PrefKeys::LevelOpened.set(4);
        openMenuAt("2026-12-23T10:00:00");
        EXPECT_FALSE(panelShown());
        ASSERT_EQ(reminders(), 1u);
        const auto& reminder = engine::LocalNotifications::scheduled().front();
        EXPECT_EQ(reminder.title, "YOUR DAILY REWARD IS READY");
        EXPECT_EQ(reminder.text, "CLICK HERE TO CLAIM");
        // Exactly one day after the menu opened at 10:00 on the 23rd, also across what could not
        // be read as a date.
        EXPECT_EQ(reminder.due.iso(), "2026-12-24T10:00:00");
        // The stamp replaces whatever was stored, so the following day counts as due.
        EXPECT_EQ(PrefKeys::LastDateTime.get(), "2026-12-23T10:00:00");
        EXPECT_EQ(PrefKeys::LevelOpened.get(), 4) << "nothing earned is touched";
    }
}

// An unset level counts like level 1, so both open level 2. From there a claim adds one, 5 to 6
// and 9 to 10, and stops at 10.
TEST_F(DailyRewardTest, AClaimOpensOneMoreLevelUpToTheLast) {
    const std::pair<int, int> cases[] = {{0, 2}, {1, 2}, {5, 6}, {9, 10}, {10, 10}};
    for (auto [before, after] : cases) {
        SCOPED_TRACE(before);
        engine::Prefs::install(std::make_unique<engine::MemoryPreferenceStore>());
        if (before)
            PrefKeys::LevelOpened.set(before);
        // A date one day back makes the panel due; without it there would be nothing to claim.
        PrefKeys::LastDateTime.set("2026-12-22T10:00:00");
        openMenuAt("2026-12-23T10:00:00");
        ASSERT_TRUE(panelShown());
        component<game::DailyRewardNew>("Daily").dailyRewardComplete();
        EXPECT_FALSE(panelShown());
        EXPECT_EQ(PrefKeys::LevelOpened.get(), after);
    }
}

}  // namespace
