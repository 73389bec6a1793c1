/*
 * Checks reminders that are kept in a file until they fall due and are then shown as a toast over
 * the first scene. Scheduling stores a due time computed from the local clock, and takeDue hands
 * out whatever has been reached and forgets it. The tests fix that clock and advance it by hand.
 * The service and the clock are static, so the fixture puts both back afterwards.
 */
#include "engine/services/LocalNotifications.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "engine/services/LocalClock.h"
#include "engine/services/NotificationToast.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/AssetFolder.h"

namespace {

bool logMentions(const std::string& part) {
    for (const auto& line : engine::Log::lines()) {
        if (line.text.find(part) != std::string::npos)
            return true;
    }
    return false;
}

using engine::LocalClock;
using engine::LocalDateTime;
using engine::LocalNotifications;

class LocalNotificationsTest : public ::testing::Test {
  protected:
    LocalNotificationsTest() {
        engine::Log::setEcho(false);
        LocalNotifications::resetForNewRun();
        // The starting point for the due times expected below; a reminder set for one day ahead
        // falls on 24 December at the same hour.
        LocalClock::setFixed(*LocalDateTime::parseIso("2026-12-23T10:00:00"));
    }
    ~LocalNotificationsTest() override {
        // This runs while the folder still exists, because members are destroyed after the
        // destructor body.
        LocalNotifications::install({});
        LocalNotifications::resetForNewRun();
        // Ends the fixed time, which would otherwise stay in force for later tests in the same
        // process.
        LocalClock::useDeviceClock();
        engine::Log::setEcho(true);
    }
    static engine::LocalNotification reminder() {
        engine::LocalNotification n;
        n.title = "YOUR DAILY REWARD IS READY";
        n.text = "CLICK HERE TO CLAIM";
        n.smallIcon = "bell";
        n.largeIcon = "app_icon";
        return n;
    }
    engine::testing::AssetFolder folder;
};

TEST_F(LocalNotificationsTest, ADesktopKeepsAReminderUntilItIsDueAtALaterStart) {
    LocalNotifications::install(folder.path());
    // The delay is in seconds: 24 * 3600 is 86400, one day.
    LocalNotifications::schedule(reminder(), 24 * 3600);
    ASSERT_EQ(LocalNotifications::scheduled().size(), 1u);
    EXPECT_EQ(LocalNotifications::scheduled()[0].due.iso(), "2026-12-24T10:00:00");
    EXPECT_TRUE(LocalNotifications::takeDue().empty()) << "not due yet";

    // Stops one second short, and the next step lands exactly on the due time. A reminder is
    // therefore due at its second, not only after it.
    LocalClock::advance(24 * 3600 - 1);
    EXPECT_TRUE(LocalNotifications::takeDue().empty());
    LocalClock::advance(1);
    // Taking a reminder also removes it, which is why the second call finds nothing.
    auto due = LocalNotifications::takeDue();
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].title, "YOUR DAILY REWARD IS READY");
    EXPECT_EQ(due[0].smallIcon, "bell");
    EXPECT_TRUE(LocalNotifications::takeDue().empty()) << "shown once";
}

TEST_F(LocalNotificationsTest, ABrokenFileLosesOnlyItsRemindersAndSaysWhichFile) {
    LocalNotifications::install(folder.path());
    // The file has two problems: a due time that is a number, and an array that breaks off in its
    // second entry.
    std::ofstream(LocalNotifications::file()) << "[ { \"title\": \"x\", \"due\": 12 }, {";
    // Cleared after the install, so the message looked for below must come from reading the file.
    engine::Log::clear();
    EXPECT_TRUE(LocalNotifications::takeDue().empty());
    EXPECT_TRUE(logMentions(LocalNotifications::file().string()));
    // Scheduling after the failed read must leave a file that can be read again.
    LocalNotifications::schedule(reminder(), 60);
    LocalClock::advance(60);
    EXPECT_EQ(LocalNotifications::takeDue().size(), 1u) << "the file is usable again";
}

TEST_F(LocalNotificationsTest, ADueReminderComesUpAsAToastOverTheFirstSceneOnly) {
    // The reminders get a folder of their own below the one that holds the scenes.
    LocalNotifications::install(folder.path() / "data");
    LocalNotifications::schedule(reminder(), 3600);
    // An hour past the due time: a reminder missed while the game was closed still counts.
    LocalClock::advance(7200);
    folder.scene("First", R"({ "objects": [ { "name": "Title" } ] })");
    folder.scene("Second", R"({ "objects": [ { "name": "Menu" } ] })");
    engine::Engine engine(engine::Engine::Options{folder.path()});
    engine::registerEngineComponents();
    // Set up before any scene is loaded, so that the first load is the one that brings the toast.
    engine::showDueNotificationsAtFirstScene(engine);
    ASSERT_TRUE(engine.scenes().loadSceneNow("First"));
    // Slashes walk down the hierarchy, so this also fixes the names and nesting of the toast's
    // parts.
    auto* text = engine.scenes().find("Notification Toast/Card/Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getComponent<engine::TextLabel>()->text,
              "YOUR DAILY REWARD IS READY\nCLICK HERE TO CLAIM");
    ASSERT_TRUE(engine.scenes().loadSceneNow("Second"));
    EXPECT_NE(engine.scenes().find("Notification Toast"), nullptr) << "it stays over the load";
    // 420 frames of a sixtieth are seven seconds, by which time the toast has to be gone.
    for (int i = 0; i < 60 * 7; ++i)
        engine.runFrame(1.0 / 60);
    EXPECT_EQ(engine.scenes().find("Notification Toast"), nullptr) << "and goes after a while";
    // Showing the toast must also have used up the reminder, or it would come back at the next
    // start.
    EXPECT_TRUE(LocalNotifications::takeDue().empty());
}

TEST(LocalDateTimeText, TheLocaleFormReadsBackAndSoDoesTheGeneralForm) {
    const LocalDateTime t{2026, 12, 31, 23, 59, 58};
    // The text depends on the machine's locale, so the test checks the round trip instead of a
    // fixed spelling.
    auto back = LocalDateTime::parseLocale(t.localeText());
    ASSERT_TRUE(back.has_value()) << t.localeText();
    EXPECT_EQ(*back, t);
    // 11 PM must become hour 23, and the next line gives the same moment on a 24-hour clock.
    EXPECT_EQ(LocalDateTime::parseLocale("12/31/2026 11:59:58 PM"), t);
    EXPECT_EQ(LocalDateTime::parseLocale("12/31/2026 23:59:58"), t);
    // 31 cannot be a month, whichever of the two numbers is read as one.
    EXPECT_FALSE(LocalDateTime::parseLocale("31.31.2026 23:59:58").has_value());
    EXPECT_FALSE(LocalDateTime::parseLocale("yesterday").has_value());
}

}  // namespace
