#include "game/rewards/RewardedInterPanel.h"

#include <fmt/format.h>

#include "engine/platform/Engine.h"
#include "game/ads/AdsManagerWrapper.h"

namespace game {

void RewardedInterPanel::describe(engine::ClassBuilder<RewardedInterPanel>& c) {
    c.doc("Countdown panel before a rewarded advert, with a no-thanks button.");
    c.field("msg", &RewardedInterPanel::msg, "The countdown line");
    c.routine("StartTimer", &RewardedInterPanel::StartTimer);
    c.method("Nothanks", &RewardedInterPanel::Nothanks, "Cancel; an interstitial instead");
}

void RewardedInterPanel::onEnable() {
    startRoutine(StartTimer(), "StartTimer");
}

// Switched off from outside, the next opening still counts from 3.
void RewardedInterPanel::onDisable() {
    i = 3;
}

// The countdown leaves time as it finds it: behind a dialog that froze play, play stays frozen
// through the countdown and the advert, and only the dialog (or the grant it gets) resumes it.
engine::Routine RewardedInterPanel::StartTimer() {
    while (i > 0) {
        if (msg)
            msg->text = fmt::format("Ads Starting in {} sec", i);
        co_await engine::WaitRealSeconds{1.f};
        --i;
    }
    if (auto* ads = AdsManagerWrapper::Instance.get()) {
        ads->ShowRewardedInterStitial(InterSetatioalRewardedVideo);
    }
    i = 3;
    object().setActive(false);
}

// The grant stays as it is: the next opening always comes with a new one.
void RewardedInterPanel::Nothanks() {
    stopRoutine("StartTimer");
    i = 3;
    if (auto* ads = AdsManagerWrapper::Instance.get())
        ads->ShowInterstitial();
    object().setActive(false);
}

}  // namespace game
