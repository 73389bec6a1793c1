/*
 * Starts the ads SDK and passes the game's advert requests on to the slots. initialize starts the
 * SDK, the SDK's callback runs OnInitSuccessHandler, and the PostStart routine asks four slots to
 * load before it sets InitSucceded. The show, hide and availability calls test that flag and the
 * slot reference and otherwise do nothing or answer false, except that
 * ShowRewardedInterStitialHandler skips the flag and ShowAppOpen sets AdShown in either case. One
 * object, reached through the static Instance, serves the whole run.
 */
#include "game/ads/AdsManagerWrapper.h"

#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "engine/services/AdSettings.h"
#include "game/ads/AppOpen.h"
#include "game/ads/BannerAd.h"
#include "game/ads/Interstitial.h"
#include "game/ads/RewardedInterstitial.h"
#include "game/rewards/RewardedInterPanel.h"

namespace game {

void AdsManagerWrapper::describe(engine::ClassBuilder<AdsManagerWrapper>& c) {
    c.doc("The ad façade: starts the ads SDK and shows adverts through its six slots.");
    c.field("_inter", &AdsManagerWrapper::_inter, "Interstitial shown by ShowInterstitial");
    c.field("_banner", &AdsManagerWrapper::_banner, "The top banner");
    c.field("_rectBanner", &AdsManagerWrapper::_rectBanner, "Rectangle banner over panels");
    c.field("_appOpen", &AdsManagerWrapper::_appOpen, "App-open advert");
    c.field("_cp", &AdsManagerWrapper::_cp, "Second interstitial, ShowCpinterstitial");
    c.field("_rewardInter", &AdsManagerWrapper::_rewardInter, "Rewarded advert of every video");
    c.field("RewardPanel", &AdsManagerWrapper::RewardPanel, "Countdown before a rewarded advert");
    c.field("InitSucceded", &AdsManagerWrapper::InitSucceded, "Started, every slot asked to load");
    c.field("AdShown", &AdsManagerWrapper::AdShown,
            "A full-screen advert of the game's own since the app last came back");
    c.field("testDeviceIds", &AdsManagerWrapper::testDeviceIds,
            "Test devices; empty: those of settings/ads.json");
    c.field("_log", &AdsManagerWrapper::_log, "Optional on-screen debug text");
    c.method("initialize", &AdsManagerWrapper::initialize, "Start the SDK (the answer is unused)");
    c.method("OnInitSuccessHandler", &AdsManagerWrapper::OnInitSuccessHandler);
    c.method("ShowInterstitial", &AdsManagerWrapper::ShowInterstitial);
    c.method("ShowCpinterstitial", &AdsManagerWrapper::ShowCpinterstitial);
    c.method("HideBanner", &AdsManagerWrapper::HideBanner);
    c.method("HideRectBanner", &AdsManagerWrapper::HideRectBanner);
    c.method("ShowAppOpen", &AdsManagerWrapper::ShowAppOpen);
    c.method("Log", &AdsManagerWrapper::Log);
    c.routine("PostStart", &AdsManagerWrapper::PostStart);
}

void AdsManagerWrapper::awake() {
    // A later copy destroys its whole object and returns before it can replace Instance or mark
    // itself to survive scene loads.
    if (Instance && Instance.get() != this) {
        engine::scenes().destroy(object());
        return;
    }
    Instance = this;
    engine::scenes().dontDestroyOnLoad(object());
    auto& engine = engine::Engine::current();
    if (auto* sdk = engine.service<engine::AdsSdk>()) {
        adaptiveSize = sdk->landscapeAnchoredAdaptiveSize(engine::AdSize::kFullWidth);
    }
    // A list set in the scene wins; the settings fill in just an empty one.
    if (auto* settings = engine.service<engine::AdSettings>(); settings && testDeviceIds.empty()) {
        testDeviceIds = settings->testDeviceIds;
    }
}

void AdsManagerWrapper::onDestroy() {
    // A copy that removed itself in awake is destroyed too, and it must not clear the reference to
    // the façade in charge.
    if (Instance.get() == this)
        Instance.reset();
}

void AdsManagerWrapper::initialize(bool /*agree*/) {
    auto* sdk = engine::Engine::current().service<engine::AdsSdk>();
    if (!sdk) {
        engine::Log::warning("No ads SDK on this platform: adverts stay off");
        return;
    }
    engine::Ref<AdsManagerWrapper> self(this);
    // The SDK may answer after this object has gone, so the callback holds a Ref and tests it
    // instead of using this directly.
    sdk->start([self] {
        if (self)
            self->OnInitSuccessHandler();
    });
    Log("Init Called");
    if (!testDeviceIds.empty())
        sdk->setRequestConfiguration({testDeviceIds});
}

void AdsManagerWrapper::OnInitSuccessHandler() {
    // A second start (a later consent answer) loads the slots again from the top.
    stopRoutine("PostStart");
    // Started under a name so that the stopRoutine call above can find it on the next start.
    // Without that stop, two PostStart routines could overlap and ask the same slots twice.
    startRoutine(PostStart(), "PostStart");
}

engine::Routine AdsManagerWrapper::PostStart() {
    Log("Init Success");
    if (_inter)
        _inter->LoadAd();
    // The waits spread the requests out: the first interstitial loads at once, the second after
    // about 0.2 s, the rewarded advert after 0.4 s and the app-open advert after 0.6 s. A slot
    // that is not set is skipped, but its wait still passes.
    co_await engine::WaitSeconds{0.2f};
    if (_cp)
        _cp->LoadAd();
    co_await engine::WaitSeconds{0.2f};
    if (_rewardInter)
        _rewardInter->LoadAd();
    co_await engine::WaitSeconds{0.2f};
    if (_appOpen)
        _appOpen->LoadAd();
    // Set when the requests have gone out, not when they are answered, so true does not mean that
    // an advert is ready; the availability calls ask the slot for that. The two banner slots are
    // not asked to load in this routine.
    InitSucceded = true;
}

void AdsManagerWrapper::ShowInterstitial() {
    if (InitSucceded && _inter)
        _inter->ShowAd();
}

void AdsManagerWrapper::ShowCpinterstitial() {
    if (InitSucceded && _cp)
        _cp->ShowAd();
}

bool AdsManagerWrapper::IsInterstitialAvailable() {
    return InitSucceded && _inter && _inter->IsAvailable();
}

void AdsManagerWrapper::ShowRewardedVideo(Reward _Reward) {
    // Until the start-up has finished, the request ends here and the grant is dropped without
    // being called.
    if (InitSucceded)
        ShowRewardedInterStitialHandler(std::move(_Reward));
}

// Every rewarded request of the game comes here. It does not wait for the start-up: at worst it
// starts a load of the rewarded slot.
void AdsManagerWrapper::ShowRewardedInterStitialHandler(Reward _Reward) {
    if (!_rewardInter)
        return;
    // The panel takes over when an advert is ready and the scene has a panel. In the other cases
    // the slot gets the request and the grant directly.
    if (_rewardInter->IsAvailable() && RewardPanel) {
        // Stored before the panel is switched on, so that code run by its activation already finds
        // the new grant.
        RewardPanel->InterSetatioalRewardedVideo = std::move(_Reward);
        RewardPanel->object().setActive(true);
        return;
    }
    _rewardInter->ShowAd(std::move(_Reward));
}

void AdsManagerWrapper::ShowRewardedInterStitial(Reward _Reward) {
    // Goes straight to the slot, without the countdown panel.
    if (InitSucceded && _rewardInter)
        _rewardInter->ShowAd(std::move(_Reward));
}

bool AdsManagerWrapper::IsRewardedVideoAvailable() {
    return InitSucceded && _rewardInter && _rewardInter->IsAvailable();
}

void AdsManagerWrapper::ShowBanner(engine::AdPosition adPosition, engine::AdSize _adSize) {
    if (InitSucceded && _banner)
        _banner->ShowBanner(adPosition, _adSize);
}

void AdsManagerWrapper::HideBanner() {
    if (InitSucceded && _banner)
        _banner->HideBanner();
}

void AdsManagerWrapper::ShowRectBanner(engine::AdPosition adPosition, engine::AdSize _adsize) {
    if (InitSucceded && _rectBanner)
        _rectBanner->ShowBanner(adPosition, _adsize);
}

void AdsManagerWrapper::HideRectBanner() {
    if (InitSucceded && _rectBanner)
        _rectBanner->HideBanner();
}

// Marks the next return to the app as following an advert even when none could be shown.
void AdsManagerWrapper::ShowAppOpen() {
    if (InitSucceded && _appOpen)
        _appOpen->ShowAd();
    AdShown = true;
}

// The ad layer's progress lines go to the log and, where the scene has one, to the debug text.
void AdsManagerWrapper::Log(const std::string& text) {
    engine::Log::info(text);
    // The label is optional, so the log line above is written whether or not there is one.
    if (auto* label = _log.get())
        label->text = text;
}

}  // namespace game
