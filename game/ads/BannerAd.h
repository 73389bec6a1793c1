#pragma once

#include "game/ads/AdSlot.h"

namespace game {

// A banner slot: the top banner or the rectangle shown over panels. A banner loads when it is
// first asked for and stays on screen, across scenes, until it is hidden.
class BannerAd : public AdSlot {
  public:
    engine::AdSize BannerSize = engine::AdSize::smartBanner();
    engine::AdPosition BannerPos = engine::AdPosition::Top;
    bool AdHideCalled = false;

    // Ignored while a banner of this slot is loading or on screen, whatever the position or size.
    void ShowBanner(engine::AdPosition position, engine::AdSize size);
    void HideBanner();

    static void describe(engine::ClassBuilder<BannerAd>& c);

  protected:
    Texts texts() const override;
    std::shared_ptr<engine::Advert> createAdvert(engine::AdsSdk& sdk) override;
    bool holdsWhileLoading() const override { return true; }
    void afterLoaded() override;
};

}  // namespace game
