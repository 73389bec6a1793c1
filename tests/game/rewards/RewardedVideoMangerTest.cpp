/*
 * Runs a rewarded-video component against a test ad network and checks what a finished video does
 * to panels, stored flags, hooks and the time scale. The fixture points two global hooks at a list
 * of strings, so a test reads that list to see which hook ran and with what type. Each test loads
 * the same scene, then starts the ads, and after that mixes direct calls on the component with
 * simulated time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Engine.h"
#include "game/rewards/MenuRewardHooks.h"
#include "game/rewards/RewardedVideoManger.h"
#include "game/storage/PrefKeys.h"
#include "tests/game/ads/AdsFixture.h"

namespace game {
namespace {

// Prompt is the one object marked inactive, so ShowPanel has something to switch on. SomeOtherBtn
// is there for its name, which the dispatch does not know.
constexpr const char* kManager = R"(
    { "name": "Rewards", "components": [ { "type": "RewardedVideoManger", "RewardPanel": "Prompt",
        "panels": ["DialogA", "DialogB"] } ] },
    { "name": "Prompt", "active": false },
    { "name": "DialogA" }, { "name": "DialogB" },
    { "name": "NightBtn" }, { "name": "SomeOtherBtn" })";

class RewardedVideoMangerTest : public ads_testing::AdsTest {
  protected:
    RewardedVideoMangerTest() {
        MenuRewardHooks::closeOfferAndShowMainPanel = [this](int type) {
            calls.push_back("close " + std::to_string(type));
        };
        MenuRewardHooks::unlockNightMode = [this] { calls.push_back("night"); };
    }
    ~RewardedVideoMangerTest() override {
        // The hooks outlive the fixture and their lambdas hold its `this`. Left in place, a later
        // call would push into a destroyed vector.
        MenuRewardHooks::closeOfferAndShowMainPanel = nullptr;
        MenuRewardHooks::unlockNightMode = nullptr;
    }
    RewardedVideoManger& manager() { return component<RewardedVideoManger>("Rewards"); }
    long rewardedRequests() { return requestsFor("rewardInter"); }

    std::vector<std::string> calls;
};

TEST_F(RewardedVideoMangerTest, AWatchedVideoForAButtonClosesThePanelsAndDispatchesOnItsName) {
    loadAdsScene(kManager);
    startAds();
    ASSERT_TRUE(manager().IsLoaded());
    manager().Show(&find("NightBtn"));
    runSeconds(3.1);
    ASSERT_TRUE(network().watchToEnd());
    runFrames(2);
    EXPECT_EQ(calls, std::vector<std::string>{"night"});
    EXPECT_FALSE(find("DialogA").activeSelf());
    EXPECT_FALSE(find("DialogB").activeSelf());
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.f);

    // A name of none of the seven still closes the dialogs and ends a freeze.
    find("DialogA").setActive(true);
    manager().ShowPanel();
    EXPECT_TRUE(find("Prompt").activeSelf());
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 0.0001f);
    manager().Show(&find("SomeOtherBtn"));
    // Called directly, with no frames run since Show, so the result depends on the button just
    // passed and not on an advert.
    manager().CompleteReward();
    EXPECT_FALSE(find("DialogA").activeSelf());
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.f);
    // The one entry is still the "night" from the first half, so the unknown name has run neither
    // hook.
    EXPECT_EQ(calls.size(), 1u);
}

// One video, one reward: the by-type grant does not ask for another advert with itself as grant.
TEST_F(RewardedVideoMangerTest, AByTypeGrantUnlocksOnceAndRequestsNothingMore) {
    loadAdsScene(kManager);
    startAds();
    runFrames(1);
    manager().ShowVideo(3);
    EXPECT_EQ(manager().rewardType(), 3);
    EXPECT_EQ(countLines("Click steering video"), 1);
    EXPECT_EQ(countLines("**** main menu rewards ****"), 1);  // desktop: only the log lines
    EXPECT_FALSE(PrefKeys::NightMode.exists());

    // The baseline is taken after ShowVideo, so the comparison below counts only requests that
    // GiveReward adds. The four seconds that follow give a late request time to appear.
    const long before = rewardedRequests();
    manager().GiveReward();
    runSeconds(4);
    EXPECT_EQ(PrefKeys::NightMode.get(), 1);
    EXPECT_EQ(countLines("**** night mode unlocked ****"), 1);
    EXPECT_EQ(calls, std::vector<std::string>{"close 3"});
    EXPECT_EQ(rewardedRequests(), before);
    EXPECT_FALSE(find("Ads/Panel").activeSelf());

    manager().ShowVideo(9);  // no such reward
    manager().GiveReward();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(RewardedVideoMangerTest, AllControlsUnlocksSteeringAndNoSaysLoadedFromThenOn) {
    loadAdsScene(kManager);
    startAds();
    manager().Unlock_AllControls();
    runSeconds(3.1);
    ASSERT_TRUE(network().watchToEnd());
    runFrames(2);
    EXPECT_EQ(PrefKeys::Steering.get(), 1);
    // All controls ends in the same grant as reward type 1: the Steering flag is stored and the
    // panel hook receives 1.
    EXPECT_EQ(calls, std::vector<std::string>{"close 1"});

    network().setNextLoads("rewardInter", false, 10);
    manager().OnNo();
    EXPECT_TRUE(manager().RVshown);
    EXPECT_TRUE(manager().IsLoaded());
}

}  // namespace
}  // namespace game
