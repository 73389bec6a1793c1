#pragma once

#include "game/ads/AdSlot.h"

namespace game {

// An interstitial slot: a full-screen advert between screens. After it has been closed the next
// one loads at once, from the first identifier.
class Interstitial : public AdSlot {
  public:
    // Asking starts a load when nothing is loaded or loading; the answer is then still false.
    bool IsAvailable();
    void ShowAd();

    static void describe(engine::ClassBuilder<Interstitial>& c);

  protected:
    Texts texts() const override;
    std::shared_ptr<engine::Advert> createAdvert(engine::AdsSdk& sdk) override;
    bool holdsWhileLoading() const override { return true; }
    void onClosed(engine::Advert& advert) override;
};

}  // namespace game
