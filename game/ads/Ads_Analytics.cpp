/*
 * Turns moments of the game, such as a level start or a pressed button, into analytics records
 * with fixed wording, and asks for the top banner when it starts. Callers pick the method for the
 * moment and pass the level where one is needed; the text is built here and handed to
 * AnalyticsWrapper as a screen, an event or both. The logging methods keep no state of their own.
 * One object serves as Instance across scene loads, and a later copy removes itself.
 */
#include "game/ads/Ads_Analytics.h"

#include <fmt/format.h>

#include "engine/platform/Engine.h"
#include "game/ads/AdsManagerWrapper.h"
#include "game/ads/AnalyticsWrapper.h"

namespace game {
namespace {

// These three go to LogEvent as its first argument and group the events: level progress, including
// quitting or restarting from the pause menu; buttons logged without a level; and choices made
// after a level has ended. Changing a text files later events under a different group.
const char* kProgression = "Level Progression";
const char* kNavigation = "Screen Navigation";
const char* kGameOver = "Game Over Screen";

// Gives "Level 7" for 7. The number is used as passed, with no offset or range check.
std::string level(int levelId) {
    return fmt::format("Level {}", levelId);
}

// The outcome brings its own leading space, because the format has none in front of it: 7 with "
// Complete" gives "GamePlay Level 7 Complete Screen".
void levelScreen(int levelId, const char* outcome) {
    AnalyticsWrapper::LogScreen(fmt::format("GamePlay Level {}{} Screen", levelId, outcome));
}

}  // namespace

void Ads_Analytics::describe(engine::ClassBuilder<Ads_Analytics>& c) {
    using A = Ads_Analytics;
    c.doc("Names every analytics event of the game; puts up the top banner when it starts.");
    c.method("MainMenuScreen", &A::MainMenuScreen);
    c.method("AppExitAd_Analytics", &A::AppExitAd_Analytics);
    c.method("LevelSelectionAd_Analytics", &A::LevelSelectionAd_Analytics);
    c.method("LevelAnalytics", &A::LevelAnalytics);
    c.method("LevelCompleteAnalytics", &A::LevelCompleteAnalytics);
    c.method("LevelCompleteAd_Analytics", &A::LevelCompleteAd_Analytics);
    c.method("LevelFailAnalytics", &A::LevelFailAnalytics);
    c.method("LevelFailAd_Analytics", &A::LevelFailAd_Analytics);
    c.method("MainMenuAd_Analytics", &A::MainMenuAd_Analytics);
    c.method("PauseRestartAd_Analytics", &A::PauseRestartAd_Analytics);
    c.method("PauseResume_Analytics", &A::PauseResume_Analytics);
    c.method("Pause_Analytics", &A::Pause_Analytics);
    c.method("LevelCompleteRestart_Analytics", &A::LevelCompleteRestart_Analytics);
    c.method("LevelFailRestart_Analytics", &A::LevelFailRestart_Analytics);
    c.method("LevelCompleteQuit_Analytics", &A::LevelCompleteQuit_Analytics);
    c.method("LevelFailQuit_Analytics", &A::LevelFailQuit_Analytics);
    c.method("LevelCompleteNextButton_Analytics", &A::LevelCompleteNextButton_Analytics);
    c.method("ExitYesBtn_Analytics", &A::ExitYesBtn_Analytics);
    c.method("ExitNoBtn_Analytics", &A::ExitNoBtn_Analytics);
    c.method("ShowBanner", &A::ShowBanner);
    c.method("LoadMainSceneAds", &A::LoadMainSceneAds);
    c.method("HideBanner", &A::HideBanner);
}

void Ads_Analytics::awake() {
    // The first object survives scene loads, so loading its scene again creates a second one,
    // which would log and ask for the banner alongside the first if it stayed.
    if (Instance && Instance.get() != this) {
        engine::scenes().destroy(object());
        return;
    }
    Instance = this;
    engine::scenes().dontDestroyOnLoad(object());
}

void Ads_Analytics::start() {
    ShowBanner();
}

void Ads_Analytics::onDestroy() {
    // The test keeps a removed copy from clearing the reference to the object that stays in use.
    if (Instance.get() == this)
        Instance.reset();
}

void Ads_Analytics::ShowBanner() {
    // Without a façade nothing happens. With one, the request still has to pass the façade's
    // InitSucceded test before it reaches the banner slot.
    if (auto* ads = AdsManagerWrapper::Instance.get()) {
        ads->ShowBanner(engine::AdPosition::Top, engine::AdSize::smartBanner());
    }
}

void Ads_Analytics::MainMenuScreen() {
    AnalyticsWrapper::LogScreen("Main Menu Screen");
}

void Ads_Analytics::AppExitAd_Analytics() {
    AnalyticsWrapper::LogScreen("Exit Screen");
}

void Ads_Analytics::LevelSelectionAd_Analytics() {
    AnalyticsWrapper::LogScreen("Level Selection Screen");
}

void Ads_Analytics::LevelAnalytics(int levelId) {
    // A level start leaves two records, the screen and the progress event "Level 7 Started";
    // completing and failing a level follow the same pattern with their own wording.
    levelScreen(levelId, "");
    AnalyticsWrapper::LogEvent(kProgression, level(levelId) + " Started", 0);
}

void Ads_Analytics::LevelCompleteAnalytics(int levelId) {
    levelScreen(levelId, " Complete");
    AnalyticsWrapper::LogEvent(kProgression, level(levelId) + " Successful", 0);
}

void Ads_Analytics::LevelCompleteAd_Analytics(int levelId) {
    // Forwards to the method above, so both names log the same records; calling both for one
    // finished level would log it twice.
    LevelCompleteAnalytics(levelId);
}

void Ads_Analytics::LevelFailAnalytics(int levelId) {
    levelScreen(levelId, " Failed");
    AnalyticsWrapper::LogEvent(kProgression, level(levelId) + " Failed", 0);
}

void Ads_Analytics::LevelFailAd_Analytics(int levelId) {
    // The same pairing as for a completed level: one failure needs one of the two calls, not both.
    LevelFailAnalytics(levelId);
}

void Ads_Analytics::MainMenuAd_Analytics(int levelId) {
    // {0} inserts the single argument twice, giving "Level 7 Pause Menu: Level 7 Quit". The event
    // is grouped with level progress and not with navigation.
    AnalyticsWrapper::LogEvent(kProgression,
                               fmt::format("{0} Pause Menu: {0} Quit", level(levelId)), 0);
}

void Ads_Analytics::PauseRestartAd_Analytics(int levelId) {
    AnalyticsWrapper::LogEvent(kProgression,
                               fmt::format("{0} Pause Menu: {0} Restarted", level(levelId)), 0);
}

void Ads_Analytics::PauseResume_Analytics() {
    // Takes no level, so unlike quitting or restarting from the pause menu, this event does not
    // tell where the player was.
    AnalyticsWrapper::LogEvent(kNavigation, "Pause Panel: Resume Button Pressed", 0);
}

void Ads_Analytics::Pause_Analytics() {
    AnalyticsWrapper::LogEvent(kNavigation, "Navigation: Pause Button Pressed", 0);
}

void Ads_Analytics::LevelCompleteRestart_Analytics(int levelId) {
    // The first of five methods in the game-over group. Their texts name the level and tell a
    // completed one from a failed one: here "Level 7 Complete Navigation: Level 7 Completed and
    // Restarted".
    AnalyticsWrapper::LogEvent(
        kGameOver,
        fmt::format("{0} Complete Navigation: {0} Completed and Restarted", level(levelId)), 0);
}

void Ads_Analytics::LevelFailRestart_Analytics(int levelId) {
    AnalyticsWrapper::LogEvent(
        kGameOver, fmt::format("{0} Failed Navigation: {0} Failed and Restarted", level(levelId)),
        0);
}

void Ads_Analytics::LevelCompleteQuit_Analytics(int levelId) {
    AnalyticsWrapper::LogEvent(
        kGameOver, fmt::format("{0} Complete Navigation: {0} Completed and Quit", level(levelId)),
        0);
}

void Ads_Analytics::LevelFailQuit_Analytics(int levelId) {
    AnalyticsWrapper::LogEvent(
        kGameOver, fmt::format("{0} Failed Navigation: {0} Failed and Quit", level(levelId)), 0);
}

void Ads_Analytics::LevelCompleteNextButton_Analytics(int levelId) {
    // The level appears once in this text, so a plain {} is enough: "Level 7 Complete Navigation:
    // Next Button Pressed".
    AnalyticsWrapper::LogEvent(
        kGameOver, fmt::format("{} Complete Navigation: Next Button Pressed", level(levelId)), 0);
}

void Ads_Analytics::ExitYesBtn_Analytics() {
    // The yes and no events share their text up to the button's name, so the two answers can be
    // compared within the navigation group.
    AnalyticsWrapper::LogEvent(kNavigation, "Game Exit Navigation: Yes Button Pressed", 0);
}

void Ads_Analytics::ExitNoBtn_Analytics() {
    AnalyticsWrapper::LogEvent(kNavigation, "Game Exit Navigation: No Button Pressed", 0);
}

}  // namespace game
