/*
 * Drives the in-level screen: shows the objective, switches control groups, freezes and resumes
 * play around dialogs, and carries out the rewards of watched videos. The pause, controls and
 * time-up dialogs go through freezeForDialog, which remembers the showing groups, mutes the sound
 * and sets the frozen time scale; OnBtnResume undoes this, and the time-up, crash and fuel grants
 * end in it. The crash dialog changes only the time scale. Turning down a second chance leads to
 * failLevel, which hands the loss to GamePlayManager. The level number is kept in
 * PrefKeys::LevelNo, so buttons that reload "Gameplay" pick the level by what they leave stored
 * there.
 */
#include "game/core/GamePlayUIManager.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "engine/render/RenderSettings.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleRecovery.h"
#include "game/ads/AdsManagerWrapper.h"
#include "game/ads/Ads_Analytics.h"
#include "game/core/GameConstants.h"
#include "game/core/GamePlayManager.h"
#include "game/core/SoundManager.h"
#include "game/course/VehicleHitLevelFail.h"
#include "game/rewards/MenuRewardHooks.h"
#include "game/rewards/RewardedVideoManger.h"
#include "game/storage/PrefKeys.h"

namespace game {

using engine::Log;
using engine::Ref;
using engine::SceneObject;
using engine::setActive;

namespace {

constexpr float kFrozen = GameConstants::kFreezeTimeScale;
constexpr int kUnlimitedPetrolReward = 5;

void setTimeScale(float scale) {
    engine::gameTime().setTimeScale(scale);
}

// Can be null, as can analytics() below; the callers test the pointer before using it.
SoundManager* sound() {
    return SoundManager::Instance.get();
}

Ads_Analytics* analytics() {
    return Ads_Analytics::Instance.get();
}

// Every level's content waits in the scene switched off; the level being played is the one
// switched on, so its components win over those of the levels waiting their turn.
template <class T>
T* firstInPlay() {
    if (T* live = engine::scenes().findFirst<T>())
        return live;
    // Reached only when nothing of the type is live. The true argument widens the search to
    // switched-off objects, so the result may belong to a level that is not being played.
    return engine::scenes().findFirst<T>(true);
}

// The player's vehicle carries the first vehicle controller of the scene.
VehicleHitLevelFail* playerHazards() {
    auto* controller = firstInPlay<engine::VehicleController>();
    // The hazards must sit on the same object as the controller; the result is null when either is
    // missing, so callers test it.
    return controller ? controller->object().getComponent<VehicleHitLevelFail>() : nullptr;
}

RewardedVideoManger* rewardedVideos() {
    return RewardedVideoManger::instance.get();
}

// False when the manager is missing as well as when no video is loaded, so after a true result the
// callers dereference rewardedVideos() without a test of their own.
bool videoReady() {
    RewardedVideoManger* videos = rewardedVideos();
    return videos && videos->IsLoaded();
}

}  // namespace

// The strings are the names the registry knows the members by, odd spellings included. Renaming a
// C++ member does not require a new string, and changing a string affects whatever looks the
// member up by name.
void GamePlayUIManager::describe(engine::ClassBuilder<GamePlayUIManager>& c) {
    c.doc("Gameplay screen: control groups, clock, dialogs, sky and rain, second chances.");
    c.field("objective", &GamePlayUIManager::objective, "Objective text per level");
    c.field("objectiveDialogue", &GamePlayUIManager::objectiveDialogue);
    c.field("levelCompleteDialogue", &GamePlayUIManager::levelCompleteDialogue);
    c.field("levelFailDialogue", &GamePlayUIManager::levelFailDialogue);
    c.field("pauseDailogue", &GamePlayUIManager::pauseDailogue);
    c.field("pauseOnApplicationResume", &GamePlayUIManager::pauseOnApplicationResume);
    c.field("loadingPanel", &GamePlayUIManager::loadingPanel);
    c.field("objectiveText", &GamePlayUIManager::objectiveText);
    c.field("timeText", &GamePlayUIManager::timeText, "The clock");
    c.field("parkingProgressBar", &GamePlayUIManager::parkingProgressBar);
    c.field("controls", &GamePlayUIManager::controls, "Control groups");
    c.field("controlsRoot", &GamePlayUIManager::controlsRoot,
            "Holder of every control group; those showing come back on resume");
    c.field("nightSkybox", &GamePlayUIManager::nightSkybox, "Sky of mode 1");
    c.field("overcastSkybox", &GamePlayUIManager::overcastSkybox, "Sky of mode 2");
    c.field("daySkybox", &GamePlayUIManager::daySkybox, "Sky of mode 0 and any other");
    c.field("videoNotAvailable", &GamePlayUIManager::videoNotAvailable);
    c.field("timeupDialog", &GamePlayUIManager::timeupDialog);
    c.field("crashedDialog", &GamePlayUIManager::crashedDialog);
    c.field("fuelDialog", &GamePlayUIManager::fuelDialog);
    c.field("refGameplayManager", &GamePlayUIManager::refGameplayManager);
    c.field("controlsDialog", &GamePlayUIManager::controlsDialog);
    c.field("controlsBTN", &GamePlayUIManager::controlsBTN);
    c.field("rainParticles", &GamePlayUIManager::rainParticles);
    c.field("timeUpVideoBtn", &GamePlayUIManager::timeUpVideoBtn);
    c.field("reviveVideoBtn", &GamePlayUIManager::reviveVideoBtn);
    c.field("fuelVideoBtn", &GamePlayUIManager::fuelVideoBtn);
    c.field("dumberControl", &GamePlayUIManager::dumberControl, "Dumper's group of level 1");
    c.field("iconAds", &GamePlayUIManager::iconAds, "Advert icons hidden with the screen");
    c.method("OnBtnOk", &GamePlayUIManager::OnBtnOk);
    c.method("OnBtnPause", &GamePlayUIManager::OnBtnPause);
    c.method("ShowControlsDialog", &GamePlayUIManager::ShowControlsDialog);
    c.method("OnBtnResume", &GamePlayUIManager::OnBtnResume);
    c.method("OnBtnRestart", &GamePlayUIManager::OnBtnRestart);
    c.method("OnBtnContinue", &GamePlayUIManager::OnBtnContinue);
    c.method("OnBtnNextLevel", &GamePlayUIManager::OnBtnNextLevel);
    c.method("OnBtnMainMenu", &GamePlayUIManager::OnBtnMainMenu);
    c.method("OnBtnReset", &GamePlayUIManager::OnBtnReset,
             "The player's vehicle back on its wheels at its last safe place");
    c.method("MuteAudio", &GamePlayUIManager::MuteAudio);
    c.method("RestartAnalytics", &GamePlayUIManager::RestartAnalytics);
    c.method("ResetAllStatics", &GamePlayUIManager::ResetAllStatics);
    c.method("showNativeAd", &GamePlayUIManager::showNativeAd);
    c.method("destroyNativeAd", &GamePlayUIManager::destroyNativeAd);
    c.method("ShowTimeupDialog", &GamePlayUIManager::ShowTimeupDialog);
    c.method("ShowTimeUpVideo", &GamePlayUIManager::ShowTimeUpVideo);
    c.method("HideTimeupDialog", &GamePlayUIManager::HideTimeupDialog);
    c.method("TimeUpReward", &GamePlayUIManager::TimeUpReward);
    c.method("CrashVehicle", &GamePlayUIManager::CrashVehicle);
    c.method("OnClickRevive", &GamePlayUIManager::OnClickRevive);
    c.method("Revive", &GamePlayUIManager::Revive);
    c.method("OnClickCrossButton", &GamePlayUIManager::OnClickCrossButton);
    c.method("ShowFuelVideo", &GamePlayUIManager::ShowFuelVideo);
    c.method("HideFuelDialog", &GamePlayUIManager::HideFuelDialog);
    c.method("FuelReward", &GamePlayUIManager::FuelReward);
    c.method("OnClickOK", &GamePlayUIManager::OnClickOK,
             "Close the given dialog; the level is lost");
    c.method("ShowFullFuil", &GamePlayUIManager::ShowFullFuil, "Unlimited fuel for a video");
    c.routine("MakeLevelFail", &GamePlayUIManager::MakeLevelFail);
}

// Static members outlive a scene, so a new run has to clear them explicitly or the last run's
// values carry over.
void GamePlayUIManager::ResetForNewRun() {
    revived = false;
    _instance.reset();
}

void GamePlayUIManager::awake() {
    _instance = this;
    GameConstants::LevelComplete(false);
    GameConstants::LevelFailed(false);
}

void GamePlayUIManager::start() {
    once = false;
    // Being static, this flag survives the reload of the scene. Clearing it here gives each
    // attempt at a level its own crash revive.
    revived = false;
    const int level = PrefKeys::LevelNo.get();
    // Levels count from 1 and the list from 0, so level 3 reads objective[2]. The lower bound is
    // tested first because 0 would index element -1, and a negative number would become huge in
    // the cast. A level past the end of the list, or one with an empty text, opens no dialog and
    // leaves the control groups as the scene has them.
    if (level >= 1 && static_cast<std::size_t>(level) <= objective.size() &&
        !objective[level - 1].empty()) {
        setActive(objectiveDialogue, true);
        hideAllControls();
        if (objectiveText)
            objectiveText->text = objective[level - 1];
    }
    const int mode = GameConstants::gameplayModeID;
    auto& render = engine::RenderSettings::current();
    render.skybox = mode == 1 ? nightSkybox : mode == 2 ? overcastSkybox : daySkybox;
    // Called for each mode, so rain that is switched on in the scene goes off in modes other than
    // 2.
    setActive(rainParticles, mode == 2);
    if (level == 10)
        setActive(controlsBTN, false);
    if (auto* own = object().getComponent<engine::AudioSource>())
        own->mute = false;
    if (Ads_Analytics* a = analytics())
        a->LevelAnalytics(level);
}

void GamePlayUIManager::onDestroy() {
    for (auto& icon : iconAds)
        setActive(icon, false);
}

void GamePlayUIManager::showAllControls() {
    for (auto& group : controls)
        setActive(group, true);
}

// Touches only the elements of `controls`, not the dumper's group or the other children of the
// holder, and remembers nothing. OnBtnOk therefore decides by itself which groups to show
// afterwards.
void GamePlayUIManager::hideAllControls() {
    for (auto& group : controls)
        setActive(group, false);
}

// Each group once: the elements of `controls`, the dumper's group and all that the holder holds.
std::vector<SceneObject*> GamePlayUIManager::controlGroups() const {
    std::vector<SceneObject*> groups;
    // Null references are dropped here, so the callers use the returned pointers without testing
    // them.
    auto add = [&groups](SceneObject* group) {
        if (group && std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    };
    for (const auto& group : controls)
        add(group.get());
    add(dumberControl.get());
    if (SceneObject* root = controlsRoot.get()) {
        // Only direct children count as groups; whatever lies deeper is shown or hidden along with
        // its parent.
        for (std::size_t i = 0; i < root->childCount(); ++i)
            add(root->child(i));
    }
    return groups;
}

// Hides every group and remembers the ones the player had. A second dialog over the first (a
// time-up behind the pause, the controls dialog) keeps that memory: by then all are hidden.
void GamePlayUIManager::holdControlGroups() {
    const std::vector<SceneObject*> groups = controlGroups();
    if (!holdingGroups) {
        holdingGroups = true;
        // Must be read before the groups are hidden below, or it would come out false.
        // activeInHierarchy also needs the parents to be on, whereas the snapshot uses activeSelf,
        // the group's own switch, which is what setActive puts back on resume.
        onlyOnce = dumberControl && dumberControl->activeInHierarchy();
        groupsShowingAtFreeze.clear();
        for (SceneObject* group : groups) {
            if (group->activeSelf())
                groupsShowingAtFreeze.emplace_back(group);
        }
    }
    // Runs on a repeated freeze too, so a group switched on since the first one is hidden as well.
    // It does not join the snapshot, so the restoring loop leaves it off.
    for (SceneObject* group : groups)
        group->setActive(false);
}

// The task in hand keeps its own pads: a walk on foot gets its stick back, not a machine's pads.
// Crash and fuel dialogs hide nothing, so their grants find nothing to bring back.
void GamePlayUIManager::restoreControlGroups() {
    if (!holdingGroups)
        return;
    // Cleared so that the next freeze takes a fresh snapshot instead of keeping this one.
    holdingGroups = false;
    for (SceneObject* group : controlGroups()) {
        const bool wasShowing =
            std::find(groupsShowingAtFreeze.begin(), groupsShowingAtFreeze.end(), group) !=
            groupsShowingAtFreeze.end();
        // Sets the switch both ways: a group missing from the snapshot is turned off even if
        // something turned it on during the freeze.
        group->setActive(wasShowing);
    }
    groupsShowingAtFreeze.clear();
    const int level = PrefKeys::LevelNo.get();
    // Applied after the snapshot, so it has the last word. On level 1 with the dumper's group
    // showing at the freeze, element 1 goes off and the dumper's group comes on; if it was not
    // showing, the snapshot stands. The exchange uses the flag up, and the next first freeze sets
    // it again.
    if (level == 1 && std::exchange(onlyOnce, false)) {
        if (controls.size() > 1)
            setActive(controls[1], false);
        setActive(dumberControl, true);
    } else if (level >= 2 && controls.size() > 2) {
        // From level 2 on, element 2 stays off even if the snapshot had it showing, the same rule
        // as in OnBtnOk.
        setActive(controls[2], false);
    }
}

void GamePlayUIManager::MuteAudio(bool mute) {
    // Covers sources on switched-off objects too. No earlier state is kept, so MuteAudio(false)
    // unmutes and enables each source found, whatever its setting was before.
    for (auto* source : engine::scenes().findAll<engine::AudioSource>(true)) {
        source->mute = mute;
        source->setEnabled(!mute);
    }
}

void GamePlayUIManager::OnBtnOk() {
    SoundManager::Click();
    setActive(objectiveDialogue, false);
    // The level starts with these groups; a pause opened over the objective has none to give back.
    holdingGroups = false;
    // All elements go on first and the exception is taken off after. With three elements, level 1
    // shows 0, 1 and 2, while level 5 shows only 0 and 1.
    showAllControls();
    if (PrefKeys::LevelNo.get() >= 2 && controls.size() > 2)
        setActive(controls[2], false);
    if (auto* hazards = firstInPlay<VehicleHitLevelFail>())
        hazards->setEnabled(true);
}

// Pause, controls and time-up all go quiet and stand still the same way.
void GamePlayUIManager::freezeForDialog() {
    // Freezes are not counted: a second call while frozen keeps the first snapshot and sets the
    // same sound and time values again, and a single OnBtnResume ends them all.
    holdControlGroups();
    if (SoundManager* s = sound()) {
        s->EnableAudioListener(false);
        s->StopLoop();
    }
    MuteAudio(true);
    setTimeScale(kFrozen);
}

void GamePlayUIManager::OnBtnPause() {
    freezeForDialog();
    setActive(pauseDailogue, true);
    GameConstants::Paused(true);
}

void GamePlayUIManager::ShowControlsDialog() {
    freezeForDialog();
    setActive(controlsDialog, true);
    GameConstants::Paused(true);
    Log::info("**** this is controls dialog ****");
}

void GamePlayUIManager::OnBtnResume() {
    MuteAudio(false);
    // Does nothing when no freeze took a snapshot, which lets the crash and fuel grants share this
    // method with the pause.
    restoreControlGroups();
    if (SoundManager* s = sound())
        s->EnableAudioListener(true);
    SoundManager::Click();
    setTimeScale(1.f);
    setActive(pauseDailogue, false);
    setActive(pauseOnApplicationResume, false);
    GameConstants::Paused(false);
    if (Ads_Analytics* a = analytics())
        a->PauseResume_Analytics();
    Log::info("**** top banner shown ****");
}

// Every way out of a level leaves the sound on and time running for the next scene.
void GamePlayUIManager::leaveLevel() {
    // The time scale belongs to the engine's clock, not to this scene, so it has to be set back
    // before a load. The control groups are not restored, because the scene that holds them is
    // being left.
    MuteAudio(false);
    SoundManager::Click();
    if (SoundManager* s = sound())
        s->StopLevelEndSound();
    setTimeScale(1.f);
}

// LevelNo is left as it is, so the reloaded scene plays the same level again.
void GamePlayUIManager::OnBtnRestart() {
    leaveLevel();
    setActive(loadingPanel, true);
    engine::scenes().loadScene("Gameplay");
}

void GamePlayUIManager::OnBtnContinue() {
    leaveLevel();
    engine::scenes().loadScene("Gameplay");
}

void GamePlayUIManager::OnBtnNextLevel() {
    leaveLevel();
    const int level = PrefKeys::LevelNo.get();
    // Level 10 is the last: it loads scene 0 and leaves LevelNo at 10. Level 9 stores 10 and
    // reloads. The number has to be stored before the load, because start() reads it in the new
    // scene.
    if (level >= 10) {
        engine::scenes().loadScene(0);
        return;
    }
    PrefKeys::LevelNo.set(level + 1);
    setActive(loadingPanel, true);
    engine::scenes().loadScene("Gameplay");
}

void GamePlayUIManager::OnBtnMainMenu() {
    leaveLevel();
    engine::scenes().loadScene("MainMenu");
    QuitAnalytics();
}

// A machine pinned at its work spot stays where it is; the clock runs on.
void GamePlayUIManager::OnBtnReset() {
    SoundManager::Click();
    engine::VehicleRecovery::RecoverPlayerVehicle();
}

void GamePlayUIManager::QuitAnalytics() {
    const int level = PrefKeys::LevelNo.get();
    // Each flag is cleared as it is read, even without analytics, so one level end is reported at
    // most once.
    if (GameConstants::LevelComplete()) {
        GameConstants::LevelComplete(false);
        if (Ads_Analytics* a = analytics())
            a->LevelCompleteQuit_Analytics(level);
    }
    if (GameConstants::LevelFailed()) {
        GameConstants::LevelFailed(false);
        if (Ads_Analytics* a = analytics())
            a->LevelFailQuit_Analytics(level);
    }
}

void GamePlayUIManager::RestartAnalytics() {
    const int level = PrefKeys::LevelNo.get();
    Ads_Analytics* a = analytics();
    // The three flags are tested independently, so more than one report can go out from a single
    // call.
    if (GameConstants::Paused()) {
        GameConstants::Paused(false);
        if (a)
            a->PauseRestartAd_Analytics(level);
    }
    if (GameConstants::LevelComplete()) {
        GameConstants::LevelComplete(false);
        if (a)
            a->LevelCompleteRestart_Analytics(level);
    }
    if (GameConstants::LevelFailed()) {
        GameConstants::LevelFailed(false);
        if (a)
            a->LevelFailRestart_Analytics(level);
    }
}

// Clears only the two level-end flags; Paused, revived and _instance keep their values.
void GamePlayUIManager::ResetAllStatics() {
    GameConstants::LevelComplete(false);
    GameConstants::LevelFailed(false);
}

// The common path to a lost level for the dialogs here; without a manager reference it does
// nothing.
void GamePlayUIManager::failLevel() {
    if (refGameplayManager)
        refGameplayManager->LevelFail();
}

// --- Time-up -------------------------------------------------------------------------------

void GamePlayUIManager::ShowTimeupDialog() {
    freezeForDialog();
    setActive(timeupDialog, true);
    GameConstants::Paused(true);
}

void GamePlayUIManager::ShowTimeUpVideo() {
    if (videoReady()) {
        // The button's object is handed over with the request, which tells the three kinds of
        // video apart. The reward itself is given in TimeUpReward, not here.
        rewardedVideos()->Show(timeUpVideoBtn.get());
        return;
    }
    setActive(timeupDialog, false);
    setActive(videoNotAvailable, true);
    // Without a video the level is lost at once, unlike the crash and fuel dialogs, which only
    // show the notice.
    failLevel();
}

void GamePlayUIManager::HideTimeupDialog() {
    SoundManager::Click();
    setActive(timeupDialog, false);
    failLevel();
}

void GamePlayUIManager::TimeUpReward() {
    GamePlayManager::onceRevived = true;
    setActive(timeupDialog, false);
    // Added rather than assigned, and before OnBtnResume lets time run. A timer that stopped at
    // -0.01 becomes 59.99, which the clock shows as "00:59".
    if (refGameplayManager)
        refGameplayManager->timer += 60.f;
    OnBtnResume();
}

// --- Crash ---------------------------------------------------------------------------------

void GamePlayUIManager::CrashVehicle() {
    // Only time is frozen: no groups are hidden, no sound is muted and Paused is not set.
    setActive(crashedDialog, true);
    setTimeScale(kFrozen);
}

void GamePlayUIManager::OnClickRevive() {
    // One revive per attempt: once revived is set, a loaded video is not offered and the player
    // gets the same notice as when there is none.
    if (videoReady() && !revived) {
        rewardedVideos()->Show(reviveVideoBtn.get());
        return;
    }
    Log::info("**** video not available ****");
    setActive(crashedDialog, false);
    setActive(videoNotAvailable, true);
}

void GamePlayUIManager::Revive() {
    // This flag belongs to the component and is what reviveGranted() returns; revived is static
    // and blocks a second offer.
    once = true;
    setTimeScale(1.f);
    setActive(crashedDialog, false);
    revived = true;
    if (VehicleHitLevelFail* hazards = playerHazards()) {
        // The three flags go back together with the label, so the text matches the state again.
        // The label is optional, and the flags are reset without it.
        hazards->once = false;
        hazards->twice = false;
        hazards->thrice = false;
        if (hazards->collisionsRemaining)
            hazards->collisionsRemaining->text = "3 more hits";
    }
    OnBtnResume();
}

void GamePlayUIManager::OnClickCrossButton() {
    // Time has to run again before the routine starts, or the wreck would stay frozen during the
    // one-second wait.
    setTimeScale(1.f);
    Log::info("**** on click cross button ****");
    setActive(crashedDialog, false);
    startRoutine(MakeLevelFail(1.f), "MakeLevelFail");
}

// The wreck rolls on for a moment before the loss is shown.
engine::Routine GamePlayUIManager::MakeLevelFail(float delay) {
    co_await engine::WaitSeconds{delay};
    Log::info("**** level fail ****");
    failLevel();
}

// --- Fuel ----------------------------------------------------------------------------------

void GamePlayUIManager::ShowFuelVideo() {
    if (videoReady()) {
        rewardedVideos()->Show(fuelVideoBtn.get());
        return;
    }
    // Shows the notice without failing the level here; that is left to OnClickOK or
    // HideFuelDialog.
    setActive(fuelDialog, false);
    setActive(videoNotAvailable, true);
}

void GamePlayUIManager::HideFuelDialog() {
    SoundManager::Click();
    setActive(fuelDialog, false);
    failLevel();
    Log::info("**** did not watch video, level failed ****");
}

void GamePlayUIManager::FuelReward() {
    // Looks for the hazards directly, not through the vehicle controller as Revive does. The gauge
    // is filled to 1, its full amount, before StartInvoke is called. No flag records the grant, so
    // nothing here limits how often it is given.
    if (auto* hazards = firstInPlay<VehicleHitLevelFail>()) {
        if (hazards->fuelGuage)
            hazards->fuelGuage->setFillAmount(1.f);
        hazards->StartInvoke();
    }
    setActive(fuelDialog, false);
    OnBtnResume();
}

void GamePlayUIManager::OnClickOK(SceneObject* refObject) {
    // The dialog may be null; the level is lost all the same.
    if (refObject)
        refObject->setActive(false);
    failLevel();
    Log::info("**** video not available ****");
}

// Offered from the main menu; without the ad façade there is nothing to watch.
void GamePlayUIManager::ShowFullFuil() {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    if (!ads)
        return;
    // The callback captures nothing, so it does not depend on this component still existing when
    // it runs. The unlock is stored in the preferences before the offer is closed.
    ads->ShowRewardedInterStitialHandler([] {
        Log::info("**** unlimited petrol unlocked ****");
        PrefKeys::UnlimitedPetrol.set(1);
        MenuRewardHooks::closeOffer(kUnlimitedPetrolReward);
    });
}

}  // namespace game
