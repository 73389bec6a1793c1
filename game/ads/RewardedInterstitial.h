#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "game/ads/AdSlot.h"

namespace game {

// The rewarded slot behind every rewarded video. The SDK reports an earned reward on a thread of
// its own; the slot only raises a flag there and runs the caller's grant from its next frame, on
// the main thread. Closing the advert before the end earns nothing.
class RewardedInterstitial : public AdSlot {
  public:
    std::function<void()> RewardHandle;

    bool IsAvailable();
    void ShowAd(std::function<void()> reward);
    // Earned and not yet delivered.
    bool isRewarded() const { return isRewarded_->load(); }

    void update() override;

    static void describe(engine::ClassBuilder<RewardedInterstitial>& c);

  protected:
    Texts texts() const override;
    std::shared_ptr<engine::Advert> createAdvert(engine::AdsSdk& sdk) override;
    bool holdsWhileLoading() const override { return false; }
    void onClosed(engine::Advert& advert) override;
    std::function<void()> rewardHandOff() override;

  private:
    // Shared with the SDK's thread, which may still report after this slot has gone.
    std::shared_ptr<std::atomic<bool>> isRewarded_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<engine::Advert> showing_;
};

}  // namespace game
