/*
 * Requests rewarded adverts and pays out through one of three callbacks. Show remembers a button
 * and CompleteReward picks the reward by its name; ShowVideo remembers a type and GiveReward sets
 * its saved flag; Unlock_AllControls leads to ShowRewardedAllControls. Level rewards go to the
 * gameplay screen, menu rewards through MenuRewardHooks. ShowPanel freezes time, and OnNo or
 * CompleteReward sets it running again.
 */
#include "game/rewards/RewardedVideoManger.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "engine/services/Application.h"
#include "game/ads/AdsManagerWrapper.h"
#include "game/core/GameConstants.h"
#include "game/core/GamePlayUIManager.h"
#include "game/rewards/MenuRewardHooks.h"
#include "game/rewards/RewardUnlocks.h"
#include "game/storage/PrefKeys.h"

namespace game {

using engine::Log;
using engine::Ref;

namespace {

// The extra time comes with a full tank, whichever of the two videos was watched.
void grantTimeAndFuel() {
    // Looked up when the reward lands, not when the advert is requested; with no gameplay screen
    // the grant does nothing.
    GamePlayUIManager* screen = GamePlayUIManager::_instance.get();
    if (!screen)
        return;
    screen->TimeUpReward();
    screen->FuelReward();
}

void grantRevive() {
    if (GamePlayUIManager* screen = GamePlayUIManager::_instance.get())
        screen->Revive();
}

}  // namespace

void RewardedVideoManger::describe(engine::ClassBuilder<RewardedVideoManger>& c) {
    c.doc("Rewarded videos by button name, by reward type, or the all-controls unlock.");
    c.field("RewardPanel", &RewardedVideoManger::RewardPanel, "Reward prompt of ShowPanel");
    c.field("panels", &RewardedVideoManger::panels, "Dialogs closed by a by-button reward");
    c.field("RVshown", &RewardedVideoManger::RVshown);
    c.method("Show", &RewardedVideoManger::Show, "Video for the given button");
    c.method("CompleteReward", &RewardedVideoManger::CompleteReward);
    c.method("ShowVideo", &RewardedVideoManger::ShowVideo, "Video for a reward type 1-5");
    c.method("GiveReward", &RewardedVideoManger::GiveReward);
    c.method("Unlock_AllControls", &RewardedVideoManger::Unlock_AllControls);
    c.method("ShowRewardedAllControls", &RewardedVideoManger::ShowRewardedAllControls);
    c.method("ShowPanel", &RewardedVideoManger::ShowPanel);
    c.method("OnNo", &RewardedVideoManger::OnNo);
}

// The static reference belongs to no scene, so it is cleared here. Until the next start fills it,
// ShowVideo stops at its instance check.
void RewardedVideoManger::ResetForNewRun() {
    instance.reset();
}

void RewardedVideoManger::start() {
    RVshown = false;
    // The manager started last is the one that ShowVideo asks about loading.
    instance = this;
}

// Once Show or OnNo has set RVshown this answers true without asking the ads wrapper, until start
// clears the flag.
bool RewardedVideoManger::IsLoaded() {
    if (RVshown)
        return true;
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    return ads && ads->IsRewardedVideoAvailable();
}

void RewardedVideoManger::Show(engine::SceneObject* btn) {
    // Remembered for CompleteReward, which gets no argument; a later Show replaces it.
    RewardedBtn = btn;
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get()) {
        ads->ShowRewardedVideo(
            AdsManagerWrapper::grantTo(*this, &RewardedVideoManger::CompleteReward));
    }
    RVshown = true;
}

// Time and dialogs are restored before the reward is chosen, so this happens even for a button
// name that matches nothing.
void RewardedVideoManger::CompleteReward() {
    engine::gameTime().setTimeScale(1.f);
    for (auto& panel : panels) {
        if (panel)
            panel->setActive(false);
    }
    // A button that is gone by now gives an empty name, which matches no branch below.
    const std::string name = RewardedBtn ? RewardedBtn->name() : std::string();
    if (name == "SteeringBtn")
        return MenuRewardHooks::call(MenuRewardHooks::unlockSteering);
    if (name == "TiltBtn")
        return MenuRewardHooks::call(MenuRewardHooks::unlockTilt);
    // Both buttons lead to the same grant, so a press on FuelBtn brings extra time too.
    if (name == "TimeUpBtn" || name == "FuelBtn")
        return grantTimeAndFuel();
    if (name == "ReviveBtn")
        return grantRevive();
    if (name == "NightBtn")
        return MenuRewardHooks::call(MenuRewardHooks::unlockNightMode);
    if (name == "RainBtn")
        return MenuRewardHooks::call(MenuRewardHooks::unlockRainMode);
}

void RewardedVideoManger::ShowVideo(int rewardID) {
    Log::error("Click steering video");
    // Stored ahead of the checks below, so rewardType() reports the last type asked for even when
    // no advert follows.
    rewardType_ = rewardID;
    // Rewarded adverts reach the player only on a phone.
    if (!engine::Application::isMobile()) {
        Log::info("**** main menu rewards ****");
        return;
    }
    Log::info("**** show video ****");
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    // The loading check goes through the shared instance, while the grant below is bound to this
    // object; the two need not be the same manager.
    if (!instance || !instance->IsLoaded() || !ads)
        return;
    ads->ShowRewardedInterStitialHandler(
        AdsManagerWrapper::grantTo(*this, &RewardedVideoManger::GiveReward));
}

// One watched video, one reward: the grant does not line up another advert for itself, which
// would hand out the same unlock again and again and keep a countdown on screen.
void RewardedVideoManger::GiveReward() {
    const char* line = rewardUnlockLine(rewardType_);
    const PrefKey<int>* key = PrefKeys::unlockedByReward(rewardType_);
    // Needs both the log line and the saved flag: a type lacking either changes nothing and leaves
    // the offer open.
    if (!line || !key)
        return;
    Log::info(line);
    key->set(1);
    MenuRewardHooks::closeOffer(rewardType_);
}

void RewardedVideoManger::Unlock_AllControls() {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    if (!ads)
        return;
    ads->ShowRewardedInterStitialHandler(
        AdsManagerWrapper::grantTo(*this, &RewardedVideoManger::ShowRewardedAllControls));
}

// Does not read rewardType_, so an earlier ShowVideo has no effect here; it sets the steering flag
// and closes offer 1.
void RewardedVideoManger::ShowRewardedAllControls() {
    Log::info("**** steering wheel unlocked ****");
    PrefKeys::Steering.set(1);
    MenuRewardHooks::closeOffer(1);
}

// Time is frozen even when no panel is assigned, so a call here needs a later OnNo or
// CompleteReward to resume play.
void RewardedVideoManger::ShowPanel() {
    if (RewardPanel)
        RewardPanel->setActive(true);
    engine::gameTime().setTimeScale(GameConstants::kFreezeTimeScale);
}

void RewardedVideoManger::OnNo() {
    if (RewardPanel)
        RewardPanel->setActive(false);
    RVshown = true;
    // Sets the scale to 1 outright; a different scale in force before ShowPanel is not brought
    // back.
    engine::gameTime().setTimeScale(1.f);
}

}  // namespace game
