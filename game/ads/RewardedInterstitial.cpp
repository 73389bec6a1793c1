/*
 * Plays a rewarded advert and pays out from a later update. ShowAd stores the caller's grant and
 * moves the advert to showing_, which frees AdView for the next load. The callback from
 * rewardHandOff raises the shared flag, and update consumes it and runs the grant.
 */
#include "game/ads/RewardedInterstitial.h"

#include "game/ads/AdsManagerWrapper.h"

namespace game {

void RewardedInterstitial::describe(engine::ClassBuilder<RewardedInterstitial>& c) {
    c.doc("Ad slot of the rewarded advert; runs the caller's grant once the reward is earned.");
    describeSlot(c);
}

AdSlot::Texts RewardedInterstitial::texts() const {
    return {"RewardInterStitial Loading ID Number", nullptr, "RewardInterStitial Failed to Load"};
}

std::shared_ptr<engine::Advert> RewardedInterstitial::createAdvert(engine::AdsSdk& sdk) {
    return sdk.createRewardedInterstitial();
}

std::function<void()> RewardedInterstitial::rewardHandOff() {
    // Captures the flag's shared pointer by value and not this, so the callback never touches the
    // slot itself.
    return [flag = isRewarded_] { flag->store(true); };
}

bool RewardedInterstitial::IsAvailable() {
    if (AdView)
        return true;
    if (!AdLoading)
        LoadAd();
    return false;
}

void RewardedInterstitial::ShowAd(std::function<void()> reward) {
    // With nothing loaded the grant passed in is dropped, not queued; the caller has to ask again
    // later.
    if (!AdView) {
        if (!AdLoading)
            LoadAd();
        return;
    }
    if (auto* ads = AdsManagerWrapper::Instance.get())
        ads->AdShown = true;
    RewardHandle = std::move(reward);
    say("RewardInterStitial Showed");
    AdLoading = false;
    // The advert stays ours while it plays: its reward report is still to come.
    showing_ = std::move(AdView);
    showing_->show();
    AdCount = 0;
    LoadAd();
}

void RewardedInterstitial::update() {
    // Reads and clears in one atomic step, so a raised flag is consumed once and a report arriving
    // meanwhile is not overwritten.
    if (!isRewarded_->exchange(false))
        return;
    if (RewardHandle)
        RewardHandle();
}

void RewardedInterstitial::onClosed(engine::Advert& advert) {
    if (&advert == showing_.get())
        showing_.reset();
}

}  // namespace game
