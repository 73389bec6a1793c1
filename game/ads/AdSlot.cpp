/*
 * Loads a slot's advert by trying its identifiers in turn. awake fills the list, LoadAd sends a
 * request for the current identifier, and the SDK's answer either moves the advert from loading_
 * to AdView or calls LoadAd again with the next identifier, until giveUp ends the round.
 */
#include "game/ads/AdSlot.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "engine/services/AdSettings.h"
#include "game/ads/AdsManagerWrapper.h"
#include "game/storage/PrefKeys.h"

namespace game {

engine::AdsSdk* AdSlot::sdk() {
    return engine::Engine::current().service<engine::AdsSdk>();
}

void AdSlot::say(const std::string& text) const {
    if (auto* ads = AdsManagerWrapper::Instance.get()) {
        ads->Log(text);
        return;
    }
    engine::Log::info(text);
}

void AdSlot::awake() {
    if (!AdUnitID.empty() || slot.empty())
        return;
    if (auto* settings = engine::Engine::current().service<engine::AdSettings>()) {
        AdUnitID = settings->unitIds(slot);
    }
    if (AdUnitID.empty()) {
        engine::Log::error(
            fmt::format("{} \"{}\": settings/ads.json names no ad units for slot \"{}\"",
                        className(), object().name(), slot));
    }
}

void AdSlot::onDestroy() {
    if (AdView)
        AdView->destroy();
    if (loading_)
        loading_->destroy();
}

void AdSlot::LoadAd() {
    AdLoading = true;
    if (holdsWhileLoading() && AdView)
        AdView->destroy();
    AdView.reset();
    // The scene can set AdCount, so a value outside the list goes back to 0: with three
    // identifiers, both 3 and -1 become 0.
    if (AdCount < 0 || AdCount >= static_cast<int>(AdUnitID.size()))
        AdCount = 0;
    say(fmt::format("{}{}", texts().loading, AdCount));
    engine::AdsSdk* ads = sdk();
    if (!ads || AdUnitID.empty())
        return giveUp();

    // Read again for each request, so a changed answer counts from the next load on.
    Consent = PrefKeys::userConsent.get() != 0;
    engine::AdRequest request;
    // A player who said no gets non-personalised adverts only.
    request.extras.insert_or_assign("npa", std::string(Consent ? "0" : "1"));

    if (loading_)
        loading_->destroy();
    loading_ = createAdvert(*ads);
    if (holdsWhileLoading())
        AdView = loading_;
    engine::Advert* advert = loading_.get();
    // The slot may be gone when the SDK answers, so the callbacks test this reference first. The
    // two load callbacks use the plain advert pointer as an identity to compare with loading_.
    engine::Ref<AdSlot> self(this);
    loading_->setListener({
        [self, advert] {
            if (self)
                self->onLoadSucceeded(advert);
        },
        [self, advert](const engine::AdError&) {
            if (self)
                self->onLoadFailed(advert);
        },
        [self, advert] {
            if (self)
                self->onClosed(*advert);
        },
        rewardHandOff(),
    });
    loading_->load(AdUnitID[AdCount], request);
}

void AdSlot::onLoadSucceeded(engine::Advert* advert) {
    if (advert != loading_.get())
        return;  // a request that a newer one replaced
    if (texts().loaded)
        say(fmt::format("{}{}", texts().loaded, AdCount));
    AdView = std::move(loading_);
    afterLoaded();
}

void AdSlot::onLoadFailed(engine::Advert* advert) {
    if (advert != loading_.get())
        return;
    // With three identifiers, failures at 0 and 1 move on to 1 and 2; a failure at 2 is no longer
    // below 3 - 1, so the slot gives up and AdCount returns to 0.
    if (AdCount < static_cast<int>(AdUnitID.size()) - 1) {
        ++AdCount;
        LoadAd();
        return;
    }
    giveUp();
}

void AdSlot::giveUp() {
    say(texts().failed);
    AdCount = 0;
    AdLoading = false;
    loading_.reset();
}

}  // namespace game
