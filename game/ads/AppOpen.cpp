/*
 * Shows a loaded app-open advert on request and starts loading its successor at once. A request
 * with nothing loaded starts a load instead, unless one is under way. Returns to the app reach
 * ShowAd through onBackToForeground, which first needs an initialized AdsManagerWrapper.
 */
#include "game/ads/AppOpen.h"

#include "game/ads/AdsManagerWrapper.h"

namespace game {

void AppOpen::describe(engine::ClassBuilder<AppOpen>& c) {
    c.doc("Ad slot of the app-open advert, shown at start-up and on returns to the app.");
    describeSlot(c);
    c.method("ShowAd", &AppOpen::ShowAd);
}

AdSlot::Texts AppOpen::texts() const {
    return {"Open Ad Loading ID Number", "Open Ad Loaded ID Number", "App Open Failed to Load"};
}

std::shared_ptr<engine::Advert> AppOpen::createAdvert(engine::AdsSdk& sdk) {
    return sdk.createAppOpen(engine::ScreenOrientation::LandscapeLeft);
}

void AppOpen::ShowAd() {
    if (!AdView) {
        if (AdLoading)
            return;
        AdCount = 0;
        LoadAd();
        return;
    }
    say("Open Ad Showed");
    AdLoading = false;
    // Moved out first, so that AdView is empty for the LoadAd below while this advert is still on
    // screen; onClosed releases it.
    showing_ = std::move(AdView);
    showing_->show();
    AdCount = 0;
    LoadAd();
}

void AppOpen::onBackToForeground() {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    if (!ads || !ads->InitSucceded)
        return;
    const auto now = engine::UtcClock::now();
    if (!ads->AdShown && Time1ForAds < now - std::chrono::seconds(30)) {
        ShowAd();
        Time1ForAds = now;
    }
    // The flag covers one return: coming back from a full-screen advert is skipped, and the next
    // return may show again.
    ads->AdShown = false;
}

void AppOpen::onClosed(engine::Advert& advert) {
    if (&advert == showing_.get())
        showing_.reset();
}

}  // namespace game
