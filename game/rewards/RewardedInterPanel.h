#pragma once

#include <functional>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/TextLabel.h"

namespace game {

// The three-second countdown before a rewarded advert. It counts in real seconds, so it runs at
// the same pace behind a frozen dialog, which it leaves frozen, then asks for the advert with the
// grant the ad façade left here. No thanks cancels it and shows an interstitial instead.
class RewardedInterPanel : public engine::Component {
  public:
    engine::Ref<engine::TextLabel> msg;
    std::function<void()> InterSetatioalRewardedVideo;

    void onEnable() override;
    void onDisable() override;

    engine::Routine StartTimer();
    void Nothanks();

    static void describe(engine::ClassBuilder<RewardedInterPanel>& c);

  private:
    int i = 3;
};

}  // namespace game
