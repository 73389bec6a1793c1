#pragma once

#include "engine/services/UtcClock.h"
#include "game/ads/AdSlot.h"

namespace game {

// The app-open slot: an advert at start-up and when the player comes back to the app, but not
// right after one of the game's own full-screen adverts, and at least 30 seconds apart.
class AppOpen : public AdSlot {
  public:
    // When the last app-open advert was shown on a return to the app.
    static inline engine::UtcClock::TimePoint Time1ForAds = engine::UtcClock::TimePoint::min();

    void ShowAd();
    void onBackToForeground() override;

    static void describe(engine::ClassBuilder<AppOpen>& c);
    static void ResetForNewRun() { Time1ForAds = engine::UtcClock::TimePoint::min(); }

  protected:
    Texts texts() const override;
    std::shared_ptr<engine::Advert> createAdvert(engine::AdsSdk& sdk) override;
    bool holdsWhileLoading() const override { return false; }
    void onClosed(engine::Advert& advert) override;

  private:
    std::shared_ptr<engine::Advert> showing_;
};

}  // namespace game
