#include "game/ads/RewardedInterstitial.h"

#include "tests/game/ads/AdsFixture.h"

namespace {

using ads_testing::AdsTest;
using engine::AdFormat;

class RewardedInterstitialTest : public AdsTest {
  protected:
    int grants = 0;
    void showRewarded() {
        ads().ShowRewardedInterStitial([this] { ++grants; });
        ASSERT_EQ(network().fullScreenFormat(), AdFormat::RewardedInterstitial);
    }
};

TEST_F(RewardedInterstitialTest, TheGrantRunsOnceOnTheFrameAfterTheReport) {
    loadAdsScene();
    startAds();
    showRewarded();
    EXPECT_TRUE(ads().AdShown);
    EXPECT_TRUE(engine::Log::contains("RewardInterStitial Showed"));
    ASSERT_TRUE(network().watchToEnd());  // reported from the SDK's thread, between frames
    EXPECT_EQ(grants, 0);
    runFrames(1);
    EXPECT_EQ(grants, 1);
    runFrames(30);
    EXPECT_EQ(grants, 1);
    EXPECT_FALSE(component<game::RewardedInterstitial>("Ads/Reward").isRewarded());
}

// The payout of a rewarded advert watched to its end comes from the SDK's thread while the game
// goes on with its frames; run under ThreadSanitizer this checks the hand-off itself.
TEST_F(RewardedInterstitialTest, AnAdvertWatchedToItsEndPaysFromTheSdkThread) {
    loadAdsScene();
    startAds();
    showRewarded();
    int frames = 0;
    while (grants == 0 && frames < 120) {
        runFrames(1);
        ++frames;
    }
    EXPECT_EQ(grants, 1);
    EXPECT_GE(frames, 30) << "the advert plays for 0.5 s first";
    runFrames(10);
    EXPECT_EQ(grants, 1);
}

TEST_F(RewardedInterstitialTest, ClosingEarlyEarnsNothingAndTheNextAdvertIsLoadedAtOnce) {
    loadAdsScene();
    startAds();
    const long before = requestsFor("rewardInter");
    showRewarded();
    EXPECT_EQ(requestsFor("rewardInter"), before + 1);
    runSeconds(0.2);
    ASSERT_TRUE(network().closeOnScreen());
    runSeconds(1.0);
    EXPECT_EQ(grants, 0);
    EXPECT_FALSE(network().fullScreenFormat());
    EXPECT_TRUE(ads().IsRewardedVideoAvailable());
}

TEST_F(RewardedInterstitialTest, AShowWithNothingLoadedOnlyStartsALoad) {
    loadAdsScene();
    network().setNextLoads("rewardInter", false, 1);
    startAds();
    EXPECT_FALSE(ads().IsRewardedVideoAvailable());  // asks again: a load is under way
    ads().ShowRewardedInterStitial([this] { ++grants; });
    EXPECT_FALSE(network().fullScreenFormat());
    EXPECT_FALSE(find("Ads/Panel").activeSelf());
    runSeconds(0.2);
    EXPECT_TRUE(ads().IsRewardedVideoAvailable());
}

}  // namespace
