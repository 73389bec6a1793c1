/*
 * Simulates advert traffic against a small table of settings and checks what the listeners hear,
 * when they hear it and what appears in the scene. The fixture parses the settings, hands the
 * network to the engine as a service and loads an empty scene. A test attaches its counters before
 * it loads an advert, because answers come while frames run, and then runs time past the
 * configured latency. The counters, the request log and the overlay objects then tell what
 * happened.
 */
#include "engine/services/SimulatedAdNetwork.h"

#include "engine/io/JsonFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/GameTest.h"

namespace {

using engine::AdFormat;

class SimulatedAdNetworkTest : public testing_support::GameTest {
  protected:
    SimulatedAdNetworkTest() {
        std::string error;
        auto doc = engine::parseJsonText(R"({
          "rewardedSeconds": 1, "startSeconds": 0.5,
          "slots": {
            "inter": { "units": [ { "id": "fills", "latency": 0.5 }, { "id": "empty", "fills": false, "latency": 0.5 } ] },
            "reward": { "units": [ { "id": "reward", "latency": 0 } ] } } })",
                                         "ads.json", error);
        net = std::make_shared<engine::SimulatedAdNetwork>(
            engine(), *engine::AdSettings::fromJson(*doc, "ads.json", error));
        // The engine and the fixture share one instance, so a test can ask net about what happened
        // in the frames the engine ran.
        engine().setService<engine::SimulatedAdNetwork>(net);
        loadScene("Empty", R"({ "objects": [] })");
    }

    // Counts the callbacks of one advert. The listeners hold references to it, so it must outlive
    // any callback that can still come.
    struct Heard {
        int loaded = 0, failed = 0, closed = 0;
        std::atomic<int> rewards{0};
    };
    // Returns the advert it was given, so that creating and listening fit in one expression ahead
    // of load().
    std::shared_ptr<engine::Advert> listen(std::shared_ptr<engine::Advert> ad, Heard& heard) {
        ad->setListener({[&heard] { ++heard.loaded; },
                         [&heard](const engine::AdError&) { ++heard.failed; },
                         [&heard] { ++heard.closed; }, [&heard] { ++heard.rewards; }});
        return ad;
    }

    std::shared_ptr<engine::SimulatedAdNetwork> net;
};

TEST_F(SimulatedAdNetworkTest, EachIdentifierAnswersAsTheSettingsSayAfterItsLatency) {
    Heard a, b, c;
    auto filled = listen(net->createInterstitial(), a);
    auto empty = listen(net->createInterstitial(), b);
    auto unknown = listen(net->createInterstitial(), c);
    filled->load("fills", {{{"npa", "1"}}});
    empty->load("empty", {});
    unknown->load("nobody-knows-me", {});
    // 0.4 s is short of the 0.5 s latency of "fills" and "empty", and the next 0.2 s carries the
    // clock past it.
    runSeconds(0.4);
    EXPECT_EQ(a.loaded + b.failed, 0);
    EXPECT_EQ(c.failed, 1) << "an identifier the network never heard of fails at once";
    runSeconds(0.2);
    EXPECT_EQ(a.loaded, 1);
    EXPECT_TRUE(filled->isLoaded());
    EXPECT_EQ(b.failed, 1);
    EXPECT_FALSE(empty->isLoaded());
    // All three loads are logged in call order, the unknown identifier too. The slot is the
    // settings key that holds the unit, so "fills" is logged as "inter".
    ASSERT_EQ(net->requests().size(), 3u);
    EXPECT_EQ(net->requests()[0].slot, "inter");
    EXPECT_EQ(net->requests()[0].extras.at("npa"), "1");
    EXPECT_TRUE(net->requests()[1].extras.empty());
}

TEST_F(SimulatedAdNetworkTest, TheNextLoadsOfASlotCanBeMadeToFillOrFail) {
    // The overrides are used up in order, one load each. The first makes "fills" fail, the second
    // makes "empty" fill, and the third load follows the settings again, which gives one failure
    // and two fills.
    net->setNextLoads("inter", false, 1);
    net->setNextLoads("inter", true, 1);
    Heard h;
    auto ad = listen(net->createInterstitial(), h);
    ad->load("fills", {});
    runSeconds(0.6);
    ad->load("empty", {});
    runSeconds(0.6);
    ad->load("fills", {});
    runSeconds(0.6);
    EXPECT_EQ(h.failed, 1);
    EXPECT_EQ(h.loaded, 2);
}

TEST_F(SimulatedAdNetworkTest, AFullScreenAdvertStaysUntilItsCloseButtonIsPressed) {
    Heard h;
    auto ad = listen(net->createInterstitial(), h);
    ad->load("fills", {});
    runSeconds(0.6);
    ad->show();
    runFrames(1);
    EXPECT_EQ(net->fullScreenFormat(), AdFormat::Interstitial);
    auto* close = engine().scenes().find("Ad Overlay/Close");
    ASSERT_TRUE(close);
    // A long wait shows that the advert does not close by itself.
    runSeconds(5);
    EXPECT_EQ(h.closed, 0);
    ASSERT_TRUE(close->getComponent<engine::Button>()->click());
    runFrames(1);
    EXPECT_EQ(h.closed, 1);
    EXPECT_FALSE(net->fullScreenFormat());
    EXPECT_FALSE(engine().scenes().find("Ad Overlay"));
    EXPECT_FALSE(ad->isLoaded()) << "an interstitial is shown once";
}

TEST_F(SimulatedAdNetworkTest, ARewardedAdvertPaysOnlyWhenWatchedToTheEnd) {
    Heard early, full;
    auto first = listen(net->createRewardedInterstitial(), early);
    first->load("reward", {});
    runFrames(1);
    first->show();
    // Half of the 1 s in "rewardedSeconds", so this advert is closed before it pays.
    runSeconds(0.5);
    EXPECT_TRUE(net->closeOnScreen());
    // Runs well past the end of the closed advert, so a reward that came late would be counted.
    runSeconds(2);
    EXPECT_EQ(early.rewards, 0);
    EXPECT_EQ(early.closed, 1);

    auto second = listen(net->createRewardedInterstitial(), full);
    second->load("reward", {});
    runFrames(1);
    second->show();
    runSeconds(1.1);
    EXPECT_EQ(full.rewards, 1);
    EXPECT_EQ(full.closed, 0) << "the player still closes it";
    EXPECT_EQ(
        engine().scenes().find("Ad Overlay/Countdown")->getComponent<engine::TextLabel>()->text,
        "Reward earned");
    // The reward has been paid by now, so this closes the advert and must not pay a second time.
    EXPECT_TRUE(net->watchToEnd());
    runFrames(1);
    EXPECT_EQ(full.rewards, 1);
    EXPECT_EQ(full.closed, 1);
}

// A banner takes a strip at its edge of the screen; the game stays playable beside it.
TEST_F(SimulatedAdNetworkTest, ABannerCoversOnlyItsStripOfTheScreen) {
    Heard h;
    auto banner =
        listen(net->createBanner(engine::AdSize::smartBanner(), engine::AdPosition::Top), h);
    banner->load("fills", {});
    runSeconds(0.6);
    banner->show();
    runFrames(1);
    // The banner's object is named after its slot. The identifier "fills" belongs to "inter", and
    // the name is built from the logged request.
    const std::string slot = net->requests().back().slot;
    auto* frame = engine().scenes().find("Ad Banner " + slot + "/Frame");
    ASSERT_TRUE(frame);
    const engine::UiRect screen{0, 0, 1280, 720};
    // Laid out against a 1280 × 720 screen, the strip starts at the top edge and spans the full
    // width. Its height of 51.2 comes from 32 dp at 1.6 units each.
    const engine::UiRect strip =
        engine::placeRect(*frame->getComponent<engine::RectTransform>(), screen, {1, 1});
    EXPECT_EQ(strip.y, 0.f);
    EXPECT_EQ(strip.w, 1280.f);
    EXPECT_NEAR(strip.h, 51.2f, 0.01f);  // 32 dp, a phone held sideways
}

TEST_F(SimulatedAdNetworkTest, ADestroyedOrDroppedAdvertHearsNothing) {
    Heard h;
    auto banner =
        listen(net->createBanner(engine::AdSize::smartBanner(), engine::AdPosition::Top), h);
    banner->load("fills", {});
    // Destroyed while the load is still on its way, so the answer has nobody to go to.
    banner->destroy();
    {
        // Both the counters and the test's pointer to the advert end with this block, before the
        // latency is over. A callback after that would write to counters that no longer exist.
        Heard gone;
        auto dropped = listen(net->createInterstitial(), gone);
        dropped->load("fills", {});
    }
    runSeconds(1);
    EXPECT_EQ(h.loaded, 0);
    EXPECT_FALSE(net->onScreen("inter"));
}

TEST_F(SimulatedAdNetworkTest, TheStartCallbackComesInALaterFrame) {
    int started = 0;
    // "startSeconds" is 0.5, so the callback is absent right after the call and at 0.4 s, and has
    // come once by 0.6 s.
    net->start([&] { ++started; });
    EXPECT_EQ(started, 0);
    runSeconds(0.4);
    EXPECT_EQ(started, 0);
    runSeconds(0.2);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(net->startCount(), 1);
}

}  // namespace
