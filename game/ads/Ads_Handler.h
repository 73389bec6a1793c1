#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

enum class AdType { Banner = 0, Interstitial = 1 };

// Puts an advert up when its panel opens: a rectangle banner (taken down again, with the top
// banner back, when the panel closes) or an interstitial.
class Ads_Handler : public engine::Component {
  public:
    AdType adType = AdType::Banner;

    void onEnable() override;
    void onDisable() override;

    static void describe(engine::ClassBuilder<Ads_Handler>& c);
};

}  // namespace game
