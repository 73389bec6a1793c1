#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/services/AdsSdk.h"
#include "engine/ui/TextLabel.h"

namespace game {

class AppOpen;
class BannerAd;
class Interstitial;
class RewardedInterPanel;
class RewardedInterstitial;

// The one way into adverts. Callers ask for a banner, an interstitial, a rewarded advert with the
// grant to run once it has been earned, or whether one is ready; the façade passes the request to
// its ad slots. It starts the ads SDK once the player has answered the consent question, and only
// once every slot has been asked to load does it show anything. It lives across scene loads; a
// later copy (a scene loaded again) removes itself.
class AdsManagerWrapper : public engine::Component {
  public:
    using Reward = std::function<void()>;

    // A grant that calls `method` on `owner` when the reward arrives, if the owner is still there
    // (its scene may have gone while the advert played).
    template <class T>
    static Reward grantTo(T& owner, void (T::*method)()) {
        engine::Ref<T> ref(&owner);
        return [ref, method] {
            if (T* o = ref.get())
                (o->*method)();
        };
    }

    static inline engine::Ref<AdsManagerWrapper> Instance;

    bool InitSucceded = false;
    bool AdShown = false;
    std::vector<std::string> testDeviceIds;
    engine::AdSize adaptiveSize = engine::AdSize::smartBanner();
    engine::Ref<engine::TextLabel> _log;

    void awake() override;
    void onDestroy() override;

    void initialize(bool agree);
    void OnInitSuccessHandler();

    void ShowInterstitial();
    void ShowCpinterstitial();
    bool IsInterstitialAvailable();

    void ShowRewardedVideo(Reward _Reward);
    void ShowRewardedInterStitialHandler(Reward _Reward);
    void ShowRewardedInterStitial(Reward _Reward);
    bool IsRewardedVideoAvailable();

    void ShowBanner(engine::AdPosition adPosition, engine::AdSize _adSize);
    void HideBanner();
    void ShowRectBanner(engine::AdPosition adPosition, engine::AdSize _adsize);
    void HideRectBanner();
    void ShowAppOpen();

    void Log(const std::string& text);

    static void describe(engine::ClassBuilder<AdsManagerWrapper>& c);

  private:
    engine::Routine PostStart();

    engine::Ref<Interstitial> _inter;
    engine::Ref<BannerAd> _banner;
    engine::Ref<BannerAd> _rectBanner;
    engine::Ref<AppOpen> _appOpen;
    engine::Ref<Interstitial> _cp;
    engine::Ref<RewardedInterstitial> _rewardInter;
    engine::Ref<RewardedInterPanel> RewardPanel;
};

}  // namespace game
