/*
 * Ties a panel's opening and closing to the shared AdsManagerWrapper: enabling requests the advert
 * chosen by adType, disabling undoes a rectangle banner, and both do nothing while no wrapper
 * exists.
 */
#include "game/ads/Ads_Handler.h"

#include "game/ads/AdsManagerWrapper.h"

namespace game {

void Ads_Handler::describe(engine::ClassBuilder<Ads_Handler>& c) {
    c.doc("Shows a rectangle banner or an interstitial while its panel is open.");
    c.field("adType", &Ads_Handler::adType, "0 rectangle banner, 1 interstitial");
}

void Ads_Handler::onEnable() {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    if (!ads)
        return;
    if (adType == AdType::Banner) {
        ads->ShowRectBanner(engine::AdPosition::BottomRight, engine::AdSize::mediumRectangle());
    } else {
        ads->ShowInterstitial();
    }
}

void Ads_Handler::onDisable() {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    // An interstitial leaves nothing to take down, so just the banner type goes on to the swap
    // below.
    if (!ads || adType != AdType::Banner)
        return;
    ads->HideRectBanner();
    ads->ShowBanner(engine::AdPosition::Top, ads->adaptiveSize);
}

}  // namespace game
