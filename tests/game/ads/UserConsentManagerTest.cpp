#include "game/ads/UserConsentManager.h"

#include "game/storage/PrefKeys.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

using ads_testing::AdsTest;

constexpr const char* kConsent = R"({ "name": "Consent", "components": [
    { "type": "UserConsentManager", "TermsPanel": "Terms", "PrivacyButton": "Privacy",
      "Background": "Background" } ] },
  { "name": "Terms", "active": false },
  { "name": "Privacy", "active": false },
  { "name": "Background" },
  { "name": "Next", "components": [] })";

class UserConsentManagerTest : public AdsTest {
  protected:
    // AdsTest comes first in the build list, which makes it the splash scene, and NextScene needs
    // a file of its own because the splash ends by loading it.
    void loadFirstScene() {
        engine().scenes().setBuildList({"AdsTest", "NextScene"});
        writeAsset("scenes/NextScene.json", R"({ "objects": [] })");
        loadAdsScene(kConsent);
        runFrames(1);
    }
    game::UserConsentManager& consent() { return component<game::UserConsentManager>("Consent"); }
};

TEST_F(UserConsentManagerTest, TheFirstStartAsksAndStartsNothingUntilAnswered) {
    loadFirstScene();
    EXPECT_TRUE(find("Terms").activeSelf());
    runSeconds(2);
    EXPECT_EQ(network().startCount(), 0);
    EXPECT_EQ(analytics().initializeCount(), 1);

    consent().OnClickNo();
    EXPECT_FALSE(find("Terms").activeSelf());
    EXPECT_EQ(game::PrefKeys::TermsShown.get(), 1);
    EXPECT_EQ(game::PrefKeys::userConsent.get(), 0);
    runSeconds(1.2);
    ASSERT_TRUE(ads().InitSucceded);
    ads().ShowInterstitial();
    EXPECT_TRUE(network().fullScreenFormat());
    // A refusal must travel with each request. Since at() throws when the key is absent, a request
    // without the extra fails the test too.
    for (const auto& r : network().requests())
        EXPECT_EQ(r.extras.at("npa"), "1") << r.adUnitId;
}

TEST_F(UserConsentManagerTest, AnAnswerOnRecordStartsAdsThenTheSplashShowsAnAppOpenAndMovesOn) {
    game::PrefKeys::TermsShown.set(1);
    game::PrefKeys::userConsent.set(1);
    loadFirstScene();
    EXPECT_FALSE(find("Terms").activeSelf());
    EXPECT_EQ(network().startCount(), 1);
    // The wait is bracketed: nothing at about 11.9 s, the app-open advert by about 12.1 s.
    runSeconds(11.9);
    EXPECT_FALSE(engine::Log::contains("OpenAdFromSplash"));
    runSeconds(0.2);
    EXPECT_TRUE(engine::Log::contains("OpenAdFromSplash"));
    EXPECT_EQ(network().fullScreenFormat(), engine::AdFormat::AppOpen);
    EXPECT_TRUE(ads().AdShown);
    runSeconds(2.2);
    EXPECT_EQ(engine().scenes().activeSceneName(), "NextScene");
    EXPECT_TRUE(game::AdsManagerWrapper::Instance) << "the façade lives across scene loads";
}

TEST_F(UserConsentManagerTest, ALaterSceneOnlyOffersThePrivacyButton) {
    engine().scenes().setBuildList({"First", "AdsTest"});
    loadAdsScene(kConsent);
    runFrames(1);
    EXPECT_FALSE(find("Background").activeSelf());
    EXPECT_TRUE(find("Privacy").activeSelf());
    EXPECT_FALSE(find("Terms").activeSelf());
    consent().OnClickPrivacy();
    EXPECT_TRUE(find("Terms").activeSelf());
    consent().OnClickYes();
    EXPECT_EQ(network().startCount(), 1);
    // Far longer than the 14.3 s or so in which the splash case has moved on, so staying here is
    // no matter of timing.
    runSeconds(20);
    EXPECT_EQ(engine().scenes().activeSceneName(), "AdsTest");
}

}  // namespace
