/*
 * Drives the countdown panel that comes before a rewarded interstitial, using a test ad network
 * that reports which format is on screen and can play an advert to its end. A request opens the
 * panel, three seconds of real time pass, the advert shows, and watching it to the end runs the
 * caller's grant. The tests vary what happens on the way: a frozen time scale, a refusal, and a
 * second request during the count.
 */
#include "game/rewards/RewardedInterPanel.h"

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

using ads_testing::AdsTest;
using engine::AdFormat;

// Freezes play again in every frame, the way the time-up dialog does behind the countdown.
class Freezer : public engine::Component {
  public:
    void update() override { engine::gameTime().setTimeScale(0.0001f); }
    static void describe(engine::ClassBuilder<Freezer>&) {}
};

class RewardedInterPanelTest : public AdsTest {
  protected:
    // Registered under a name so that scene text can ask for it; this has to happen before a scene
    // that uses TestFreezer is loaded.
    RewardedInterPanelTest() { engine::Registry::global().add<Freezer>("TestFreezer"); }

    int grants = 0;
    std::string countdown() { return component<engine::TextLabel>("Ads/Panel/Msg").text; }
    bool panelOpen() { return find("Ads/Panel").activeSelf(); }
    bool rewardedOnScreen() {
        return network().fullScreenFormat() == AdFormat::RewardedInterstitial;
    }
    void askForVideo() {
        ads().ShowRewardedInterStitialHandler([this] { ++grants; });
    }
};

TEST_F(RewardedInterPanelTest, CountsThreeRealSecondsBehindAFrozenDialogThenShowsTheAdvert) {
    loadAdsScene(
        R"({ "name": "TimeUpDialog", "active": false, "components": [ { "type": "TestFreezer" } ] })");
    startAds();
    find("TimeUpDialog").setActive(true);
    runFrames(1);
    // Confirms that play really is frozen before the count starts; otherwise the timing below
    // would not tell real seconds from game seconds.
    ASSERT_FLOAT_EQ(engine().time().timeScale(), 0.0001f);
    askForVideo();
    ASSERT_TRUE(panelOpen());
    std::vector<std::string> texts{countdown()};
    // Three seconds are 180 frames at 60 a second, so 185 leaves a small margin, and frame 178, at
    // about 2.97 s, is still too early for the advert.
    for (int frame = 1; frame <= 185 && panelOpen(); ++frame) {
        runFrames(1);
        // The panel is tested again because the frame just run may have closed it. Only a changed
        // text is stored, so the list holds each step of the count once.
        if (panelOpen() && countdown() != texts.back())
            texts.push_back(countdown());
        if (frame == 178) {
            EXPECT_FALSE(rewardedOnScreen()) << "before three real seconds";
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Ads Starting in 3 sec", "Ads Starting in 2 sec",
                                               "Ads Starting in 1 sec"}));
    EXPECT_TRUE(rewardedOnScreen());
    EXPECT_FALSE(panelOpen());
    network().watchToEnd();
    runFrames(1);
    EXPECT_EQ(grants, 1);
}

// A dialog that froze play stays frozen through the countdown, the advert and a grant that does
// not resume it (the controls dialog's unlocks); from running play, play runs on.
TEST_F(RewardedInterPanelTest, TheTimeScaleBeforeTheCountdownHoldsThroughItAndTheAdvert) {
    loadAdsScene();
    startAds();
    for (float before : {0.0001f, 1.f}) {
        SCOPED_TRACE(before);
        engine().time().setTimeScale(before);
        askForVideo();
        for (int frame = 0; frame < 200 && !rewardedOnScreen(); ++frame) {
            runFrames(1);
            // Checked after each frame, so even a brief change of the scale during the countdown
            // is caught.
            ASSERT_FLOAT_EQ(engine().time().timeScale(), before);
        }
        ASSERT_TRUE(rewardedOnScreen());
        network().watchToEnd();
        runFrames(2);
        EXPECT_FLOAT_EQ(engine().time().timeScale(), before);
        runSeconds(4);  // the next advert loads
    }
    // One grant from each of the two passes.
    EXPECT_EQ(grants, 2);
}

TEST_F(RewardedInterPanelTest, NoThanksShowsAnInterstitialAndGrantsNothing) {
    loadAdsScene();
    startAds();
    askForVideo();
    runSeconds(1.5);
    component<game::RewardedInterPanel>("Ads/Panel").Nothanks();
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(network().fullScreenFormat(), AdFormat::Interstitial);
    network().watchToEnd();
    // The refused countdown had 1.5 s left, so 4 s would be enough for it to bring up the rewarded
    // advert had it kept running.
    runSeconds(4);
    EXPECT_EQ(grants, 0);
    EXPECT_FALSE(network().fullScreenFormat());

    askForVideo();  // a fresh countdown from 3
    EXPECT_EQ(countdown(), "Ads Starting in 3 sec");
}

TEST_F(RewardedInterPanelTest, ASecondRequestWhileCountingOnlyReplacesTheGrant) {
    loadAdsScene();
    startAds();
    int first = 0;
    ads().ShowRewardedInterStitialHandler([&] { ++first; });
    runSeconds(1.5);
    askForVideo();
    // At 1.5 s the count reads 2; a restarted count would read 3 again.
    EXPECT_EQ(countdown(), "Ads Starting in 2 sec");
    // Makes 3.1 s since the first request but only 1.6 s since the second, so the advert is on
    // screen only if the first count carried on.
    runSeconds(1.6);
    ASSERT_TRUE(rewardedOnScreen());
    network().watchToEnd();
    runFrames(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(grants, 1);
}

}  // namespace
