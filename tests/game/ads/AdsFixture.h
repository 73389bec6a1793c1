/*
 * Provides the base fixture for the advert and analytics tests: a game whose ad network is
 * simulated, whose analytics are kept in memory for reading, and whose clock stands still. The
 * constructor registers these services before any scene is loaded, so components find them in
 * place. A test then calls loadAdsScene, then startAds if it needs adverts ready, and checks the
 * outcome through the network's request list, the log and the analytics events.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/JsonFile.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "engine/services/SimulatedAdNetwork.h"
#include "engine/services/UtcClock.h"
#include "game/ads/AdsManagerWrapper.h"
#include "tests/support/GameTest.h"

namespace ads_testing {

// Fast answers: the SDK starts in 0.1 s and every identifier answers in 0.1 s; the inter slot has
// three identifiers so a test can make them all fail.
inline constexpr const char* kSettings = R"({
  "testDeviceIds": ["TEST-DEVICE-1"],
  "rewardedSeconds": 0.5,
  "startSeconds": 0.1,
  "slots": {
    "banner": { "units": [ { "id": "banner-a", "latency": 0.1 } ] },
    "rectBanner": { "units": [ { "id": "rect-a", "latency": 0.1 } ] },
    "inter": { "units": [ { "id": "inter-a", "latency": 0.1 }, { "id": "inter-b", "latency": 0.1 },
                          { "id": "inter-c", "latency": 0.1 } ] },
    "cp": { "units": [ { "id": "cp-a", "latency": 0.1 } ] },
    "rewardInter": { "units": [ { "id": "reward-a", "latency": 0.1 } ] },
    "appOpen": { "units": [ { "id": "open-a", "latency": 0.1 } ] }
  }
})";

// The façade with its six slots and the countdown panel, the way the first scene holds them.
inline constexpr const char* kAdsScene = R"({
  "objects": [
    { "name": "Ads", "components": [
        { "type": "AdsManagerWrapper", "_inter": "Ads/Inter", "_cp": "Ads/CP", "_banner": "Ads/Banner",
          "_rectBanner": "Ads/Rect", "_rewardInter": "Ads/Reward", "_appOpen": "Ads/AppOpen",
          "RewardPanel": "Ads/Panel" } ],
      "children": [
        { "name": "Inter", "components": [ { "type": "Interstitial", "slot": "inter" } ] },
        { "name": "CP", "components": [ { "type": "Interstitial", "slot": "cp" } ] },
        { "name": "Banner", "components": [ { "type": "BannerAd", "slot": "banner" } ] },
        { "name": "Rect", "components": [ { "type": "BannerAd", "slot": "rectBanner" } ] },
        { "name": "Reward", "components": [ { "type": "RewardedInterstitial", "slot": "rewardInter" } ] },
        { "name": "AppOpen", "components": [ { "type": "AppOpen", "slot": "appOpen" } ] },
        { "name": "Panel", "active": false,
          "components": [ { "type": "Canvas" }, { "type": "RewardedInterPanel", "msg": "Ads/Panel/Msg" } ],
          "children": [ { "name": "Msg", "components": [ { "type": "TextLabel" } ] } ] }
      ] }
  ]
})";

// Order matters for users of this class: ads() dereferences the façade's instance, so a scene
// holding the façade has to be loaded before ads() or startAds() is called.
class AdsTest : public testing_support::GameTest {
  protected:
    AdsTest() {
        std::string error;
        auto doc = engine::parseJsonText(kSettings, "ads.json", error);
        auto settings = engine::AdSettings::fromJson(*doc, "ads.json", error);
        engine().setService<engine::AdSettings>(std::make_shared<engine::AdSettings>(*settings));
        // The network and the analytics are each registered twice, as the interface and as the
        // concrete class. Both entries share one object, so what game code sends through the
        // interface is what a test reads back.
        network_ = std::make_shared<engine::SimulatedAdNetwork>(engine(), *settings);
        engine().setService<engine::AdsSdk>(network_);
        engine().setService<engine::SimulatedAdNetwork>(network_);
        analytics_ = std::make_shared<engine::JsonLinesAnalytics>();
        engine().setService<engine::AnalyticsSdk>(analytics_);
        engine().setService<engine::JsonLinesAnalytics>(analytics_);
        // A fixed time makes event timestamps predictable, so tests can compare them as whole
        // strings.
        engine::UtcClock::setFixed(*engine::UtcClock::parseIso("2026-12-23T10:00:00Z"));
    }

    engine::SimulatedAdNetwork& network() { return *network_; }
    engine::JsonLinesAnalytics& analytics() { return *analytics_; }
    game::AdsManagerWrapper& ads() { return *game::AdsManagerWrapper::Instance; }

    // Takes one or more JSON objects separated by commas, with no comma at either end. The last
    // ']' in the scene text closes the top-level "objects" array, so inserting there, after a
    // comma, adds them as siblings of "Ads" and not as its children.
    void loadAdsScene(const std::string& extraObjects = "") {
        std::string scene = kAdsScene;
        if (!extraObjects.empty()) {
            scene.insert(scene.rfind(']'), "," + extraObjects);
        }
        loadScene("AdsTest", scene);
    }
    // Starts the SDK and runs until every slot has been asked to load and the loads have answered.
    void startAds() {
        // The wait covers 0.1 s for the SDK to start, four steps of 0.2 s for the slots and 0.1 s
        // for the last answer, about 1.0 s, with 0.2 s to spare.
        ads().initialize(true);
        runSeconds(1.2);
        // A fatal assertion leaves only this helper, which is also why it returns void; the
        // calling test goes on after a failure here.
        ASSERT_TRUE(ads().InitSucceded);
    }
    // Compares whole lines and adds each match as 0 or 1, so "Number1" would not also count a line
    // ending in "Number10".
    static long countLines(const std::string& text) {
        long n = 0;
        for (const auto& l : engine::Log::lines())
            n += l.text == text;
        return n;
    }
    // Counts attempts, not successes: a slot that tries three identifiers in one round adds three.
    long requestsFor(const std::string& slot) const {
        long n = 0;
        for (const auto& r : network_->requests())
            n += r.slot == slot;
        return n;
    }

  private:
    std::shared_ptr<engine::SimulatedAdNetwork> network_;
    std::shared_ptr<engine::JsonLinesAnalytics> analytics_;
};

}  // namespace ads_testing
