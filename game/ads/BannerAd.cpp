/*
 * Holds one banner from request to hide. ShowBanner stores the position and size that createAdvert
 * reads and then starts the load. HideBanner destroys what is there and leaves AdHideCalled set,
 * which tells afterLoaded to discard a late arrival.
 */
#include "game/ads/BannerAd.h"

namespace game {

void BannerAd::describe(engine::ClassBuilder<BannerAd>& c) {
    c.doc("Ad slot of one banner, shown at a position and size until hidden.");
    describeSlot(c);
    c.field("BannerPos", &BannerAd::BannerPos, "Position of the last request (0 top ... 6 centre)");
    c.field("AdHideCalled", &BannerAd::AdHideCalled, "A hide was asked for");
    c.method("HideBanner", &BannerAd::HideBanner);
}

AdSlot::Texts BannerAd::texts() const {
    return {"Banner Loading with ID Number", "Banner Loaded with ID Number",
            "Banner Failed to Load"};
}

std::shared_ptr<engine::Advert> BannerAd::createAdvert(engine::AdsSdk& sdk) {
    return sdk.createBanner(BannerSize, BannerPos);
}

void BannerAd::ShowBanner(engine::AdPosition position, engine::AdSize size) {
    // HideBanner clears AdLoading, so a hide followed by a new request is the way to change
    // position or size.
    if (AdLoading)
        return;
    BannerSize = size;
    BannerPos = position;
    // Cleared before the load, or afterLoaded would destroy the new banner as soon as it arrived.
    AdHideCalled = false;
    AdCount = 0;
    LoadAd();
}

void BannerAd::HideBanner() {
    AdHideCalled = true;
    AdLoading = false;
    if (AdView)
        AdView->destroy();
    AdView.reset();
}

// An SDK may still deliver a banner that was hidden while it loaded; it goes at once.
void BannerAd::afterLoaded() {
    if (!AdHideCalled)
        return;
    if (AdView)
        AdView->destroy();
    AdView.reset();
    AdLoading = false;
}

}  // namespace game
