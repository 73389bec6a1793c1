/*
 * Checks the advert façade and its slots against the simulated network: when loading starts, how
 * failed identifiers are passed over, when banners appear and how an interstitial is replaced
 * after it closes. Most tests load the ads scene, start the SDK through the fixture and then call
 * the façade, letting game time pass so that loads can answer. Results are read from the network's
 * requests and screen state, from log lines and from the slot components.
 */
#include "game/ads/AdsManagerWrapper.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ads/BannerAd.h"
#include "game/ads/Interstitial.h"
#include "game/storage/PrefKeys.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

using ads_testing::AdsTest;
using engine::AdFormat;

class AdsManagerWrapperTest : public AdsTest {};

TEST_F(AdsManagerWrapperTest, NothingShowsUntilEverySlotHasBeenAskedToLoad) {
    loadAdsScene();
    ads().initialize(true);
    EXPECT_TRUE(engine::Log::contains("Init Called"));
    EXPECT_EQ(network().requestConfiguration().testDeviceIds,
              std::vector<std::string>{"TEST-DEVICE-1"});
    runSeconds(0.1 + 0.55);  // started, and three of the four 0.2 s steps behind
    ASSERT_TRUE(engine::Log::contains("Init Success"));
    EXPECT_FALSE(ads().InitSucceded);
    EXPECT_FALSE(ads().IsInterstitialAvailable());
    EXPECT_FALSE(ads().IsRewardedVideoAvailable());
    // These calls come while the last slot is still to be asked. They have to be dropped and not
    // queued, which the checks two frames later confirm.
    ads().ShowInterstitial();
    ads().ShowAppOpen();
    ads().ShowBanner(engine::AdPosition::Top, engine::AdSize::smartBanner());
    runFrames(2);
    EXPECT_FALSE(engine::Log::contains("Inter Show Called"));
    EXPECT_FALSE(network().fullScreenFormat());
    EXPECT_FALSE(network().onScreen("banner"));

    // Brings the total to 1.15 s, past the 0.9 s at which the fourth step ends and past the 0.1 s
    // answer of the last slot.
    runSeconds(0.5);
    EXPECT_TRUE(ads().InitSucceded);
    EXPECT_TRUE(ads().IsInterstitialAvailable());
    EXPECT_TRUE(ads().IsRewardedVideoAvailable());
    // The slots were asked one after another, 0.2 s of game time apart; banners wait to be shown.
    const auto& r = network().requests();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].slot, "inter");
    EXPECT_EQ(r[1].slot, "cp");
    EXPECT_EQ(r[2].slot, "rewardInter");
    EXPECT_EQ(r[3].slot, "appOpen");
    // Twelve frames at 60 per second are the 0.2 s between two slots.
    EXPECT_EQ(r[1].frame - r[0].frame, 12u);
    EXPECT_EQ(r[3].frame - r[2].frame, 12u);
}

TEST_F(AdsManagerWrapperTest, FailingIdentifiersAreTriedInOrderThenTheNextLoadStartsAtTheFirst) {
    loadAdsScene();
    // Three failures use up all three identifiers of the slot, so the whole round fails; one fewer
    // would let inter-c load.
    network().setNextLoads("inter", false, 3);
    startAds();
    // The second interstitial slot (cp) writes the same lines for its one identifier.
    EXPECT_EQ(countLines("Inter Loading with ID Number0"), 2);
    EXPECT_EQ(countLines("Inter Loading with ID Number1"), 1);
    EXPECT_EQ(countLines("Inter Loading with ID Number2"), 1);
    EXPECT_EQ(countLines("Inter Failed to Load"), 1);
    auto& inter = component<game::Interstitial>("Ads/Inter");
    // After a failed round the index is back at the first identifier and the slot is idle, ready
    // for a new request.
    EXPECT_EQ(inter.AdCount, 0);
    EXPECT_FALSE(inter.AdLoading);
    runSeconds(1.0);
    EXPECT_EQ(requestsFor("inter"), 3) << "no further attempt until asked";

    // Asking has a side effect: with nothing loaded it answers false and starts a new load. That
    // is why the count on the next line rises from 2 to 3 without any other call.
    EXPECT_FALSE(ads().IsInterstitialAvailable());
    EXPECT_EQ(countLines("Inter Loading with ID Number0"), 3);
    EXPECT_EQ(network().requests().back().adUnitId, "inter-a");
    runSeconds(0.2);
    EXPECT_TRUE(ads().IsInterstitialAvailable());
    // One of the two lines is from cp during the start, the other from the inter load just made.
    EXPECT_EQ(countLines("Inter Loaded with ID Number0"), 2);
}

TEST_F(AdsManagerWrapperTest, ABannerOnScreenIgnoresFurtherShowsUntilItIsHidden) {
    loadAdsScene();
    startAds();
    ads().ShowBanner(engine::AdPosition::Top, engine::AdSize::smartBanner());
    runSeconds(0.2);
    EXPECT_TRUE(network().onScreen("banner"));
    EXPECT_TRUE(engine::Log::contains("Banner Loaded with ID Number0"));
    // The position and size differ on purpose: a slot that took the new values without loading
    // would pass the request count but fail the position check.
    ads().ShowBanner(engine::AdPosition::Bottom, engine::AdSize::mediumRectangle());
    runSeconds(0.2);
    EXPECT_EQ(requestsFor("banner"), 1);
    EXPECT_EQ(component<game::BannerAd>("Ads/Banner").BannerPos, engine::AdPosition::Top);

    ads().HideBanner();
    EXPECT_FALSE(network().onScreen("banner"));
    ads().ShowBanner(engine::AdPosition::Bottom, engine::AdSize::mediumRectangle());
    runSeconds(0.2);
    EXPECT_EQ(requestsFor("banner"), 2);
    EXPECT_TRUE(network().onScreen("banner"));
}

TEST_F(AdsManagerWrapperTest, ABannerHiddenWhileLoadingNeverStaysOnScreen) {
    loadAdsScene();
    startAds();
    ads().ShowBanner(engine::AdPosition::Top, engine::AdSize::smartBanner());
    // One frame is far shorter than the 0.1 s the identifier takes to answer, so the hide arrives
    // while the load is still under way.
    runFrames(1);
    ads().HideBanner();
    runSeconds(0.3);
    auto& banner = component<game::BannerAd>("Ads/Banner");
    EXPECT_FALSE(network().onScreen("banner"));
    EXPECT_FALSE(banner.AdLoading);
    EXPECT_TRUE(banner.AdHideCalled);
    // Hiding during a load must not block the slot for good; a later show has to put the banner up
    // as usual.
    ads().ShowBanner(engine::AdPosition::Top, engine::AdSize::smartBanner());
    runSeconds(0.2);
    EXPECT_TRUE(network().onScreen("banner"));
}

TEST_F(AdsManagerWrapperTest, ABannerAskedForBeforeTheStartIsNotRemembered) {
    loadAdsScene();
    ads().ShowBanner(engine::AdPosition::Top, engine::AdSize::smartBanner());
    startAds();
    runSeconds(0.5);
    // Zero requests even after the start means the early call was discarded, not held back until
    // the SDK was ready.
    EXPECT_EQ(requestsFor("banner"), 0);
}

TEST_F(AdsManagerWrapperTest, EveryRequestCarriesTheStoredConsent) {
    struct Case {
        int consent;
        const char* npa;
    };
    // The flag is the inverse of the consent: stored consent 0 sends npa "1", and 1 sends "0".
    for (const Case c : {Case{0, "1"}, Case{1, "0"}}) {
        SCOPED_TRACE(c.consent);
        game::PrefKeys::userConsent.set(c.consent);
        const std::size_t from = network().requests().size();
        // The second pass keeps the façade of the first and only initialises it again, so the
        // changed consent has to be picked up without a new scene.
        if (!game::AdsManagerWrapper::Instance)
            loadAdsScene();
        startAds();
        ads().ShowBanner(engine::AdPosition::Top, engine::AdSize::smartBanner());
        runSeconds(0.2);
        const auto& r = network().requests();
        // More than four new requests: one from each of the four slots loaded at the start, plus
        // the banner's. Without this check the loop below could pass with nothing to look at.
        ASSERT_GT(r.size(), from + 4);
        for (std::size_t i = from; i < r.size(); ++i)
            EXPECT_EQ(r[i].extras.at("npa"), c.npa);
        EXPECT_TRUE(network().onScreen("banner"));
        // A banner left on screen would ignore the next pass's show, and that pass would lack its
        // banner request.
        ads().HideBanner();
    }
}

TEST_F(AdsManagerWrapperTest, AClosedInterstitialLoadsTheNextFromTheFirstIdentifier) {
    loadAdsScene();
    // A single failure makes inter-a fail and inter-b load, which leaves the index at 1. The
    // replacement load after closing therefore proves that it goes back to the first identifier.
    network().setNextLoads("inter", false, 1);
    startAds();
    EXPECT_EQ(component<game::Interstitial>("Ads/Inter").AdCount, 1);
    ads().ShowInterstitial();
    EXPECT_TRUE(ads().AdShown);
    runFrames(1);
    EXPECT_EQ(network().fullScreenFormat(), AdFormat::Interstitial);
    ASSERT_TRUE(engine().scenes().find("Ad Overlay/Close"));
    engine().scenes().find("Ad Overlay/Close")->getComponent<engine::Button>()->click();
    runFrames(1);
    EXPECT_FALSE(network().fullScreenFormat());
    EXPECT_EQ(network().requests().back().adUnitId, "inter-a");
}

TEST_F(AdsManagerWrapperTest, ALaterCopyOfTheFacadeRemovesItself) {
    loadAdsScene();
    auto* first = game::AdsManagerWrapper::Instance.get();
    engine().scenes().loadScene("AdsTest");
    // Loading the scene again brings in a second façade; the frames give it time to remove itself
    // before the instances are counted.
    runFrames(2);
    EXPECT_EQ(game::AdsManagerWrapper::Instance.get(), first);
    EXPECT_EQ(engine().scenes().findAll<game::AdsManagerWrapper>(true).size(), 1u);
}

}  // namespace
