/*
 * Serves one interstitial at a time, loaded ahead of use. IsAvailable is both the test and the
 * trigger for a load, ShowAd goes on only with an advert that is ready, and onClosed discards the
 * used one.
 */
#include "game/ads/Interstitial.h"

#include "game/ads/AdsManagerWrapper.h"

namespace game {

void Interstitial::describe(engine::ClassBuilder<Interstitial>& c) {
    c.doc("Ad slot of one interstitial advert.");
    describeSlot(c);
    c.method("ShowAd", &Interstitial::ShowAd);
}

AdSlot::Texts Interstitial::texts() const {
    return {"Inter Loading with ID Number", "Inter Loaded with ID Number", "Inter Failed to Load"};
}

std::shared_ptr<engine::Advert> Interstitial::createAdvert(engine::AdsSdk& sdk) {
    return sdk.createInterstitial();
}

bool Interstitial::IsAvailable() {
    if (AdView && AdView->isLoaded())
        return true;
    if (!AdLoading)
        LoadAd();
    return false;
}

void Interstitial::ShowAd() {
    say("Inter Show Called");
    if (!IsAvailable())
        return;
    // Set before showing, because AppOpen::onBackToForeground reads it to skip its own advert on
    // the return from this one.
    if (auto* ads = AdsManagerWrapper::Instance.get())
        ads->AdShown = true;
    AdView->show();
}

void Interstitial::onClosed(engine::Advert& advert) {
    // A report from an advert other than the current one must not discard the current one.
    if (&advert != AdView.get())
        return;
    AdLoading = false;
    AdView->destroy();
    AdView.reset();
    AdCount = 0;
    LoadAd();
}

}  // namespace game
