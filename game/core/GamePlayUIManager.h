#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace game {

class GamePlayManager;

// The screen of the "Gameplay" scene: the control groups, the clock, the objective dialog, pause,
// the in-level controls dialog, the level-end buttons, the sky and rain of the chosen mode, and
// the second-chance dialogs (time-up, crash, fuel) with the grants of their rewarded videos.
class GamePlayUIManager : public engine::Component {
  public:
    // The crash revive of this level attempt has been granted.
    static inline bool revived = false;
    static inline engine::Ref<GamePlayUIManager> _instance;

    std::vector<std::string> objective;  // element N-1 for level N; empty: no dialog
    engine::Ref<engine::SceneObject> objectiveDialogue;
    engine::Ref<engine::SceneObject> levelCompleteDialogue;
    engine::Ref<engine::SceneObject> levelFailDialogue;
    engine::Ref<engine::SceneObject> pauseDailogue;
    engine::Ref<engine::SceneObject> pauseOnApplicationResume;
    engine::Ref<engine::SceneObject> loadingPanel;
    engine::Ref<engine::TextLabel> objectiveText;
    engine::Ref<engine::TextLabel> timeText;
    engine::Ref<engine::Image> parkingProgressBar;
    // Element 1 is level 1's group that the dumper's group replaces; element 2 is level 1's own.
    std::vector<engine::Ref<engine::SceneObject>> controls;
    // Holds every control group, those of `controls` and the ones the tasks switch (a machine's
    // pads, the walking stick): a dialog that freezes play hides them all, and a resume brings
    // back exactly the ones that were showing.
    engine::Ref<engine::SceneObject> controlsRoot;
    std::shared_ptr<engine::Material> nightSkybox;
    std::shared_ptr<engine::Material> overcastSkybox;
    std::shared_ptr<engine::Material> daySkybox;
    engine::Ref<engine::SceneObject> videoNotAvailable;
    engine::Ref<engine::SceneObject> timeupDialog;
    engine::Ref<engine::SceneObject> crashedDialog;
    engine::Ref<engine::SceneObject> fuelDialog;
    engine::Ref<GamePlayManager> refGameplayManager;
    engine::Ref<engine::SceneObject> controlsDialog;
    engine::Ref<engine::SceneObject> controlsBTN;
    engine::Ref<engine::SceneObject> rainParticles;
    engine::Ref<engine::SceneObject> timeUpVideoBtn;  // named "TimeUpBtn"
    engine::Ref<engine::SceneObject> reviveVideoBtn;  // named "ReviveBtn"
    engine::Ref<engine::SceneObject> fuelVideoBtn;    // named "FuelBtn"
    engine::Ref<engine::SceneObject> dumberControl;
    std::vector<engine::Ref<engine::SceneObject>> iconAds;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void OnBtnOk();
    void OnBtnPause();
    void ShowControlsDialog();
    void OnBtnResume();
    void OnBtnRestart();
    void OnBtnContinue();
    void OnBtnNextLevel();
    void OnBtnMainMenu();
    void OnBtnReset();
    void MuteAudio(bool mute);
    void RestartAnalytics();
    void ResetAllStatics();
    void showNativeAd() {}
    void destroyNativeAd() {}

    // Second chances.
    void ShowTimeupDialog();
    void ShowTimeUpVideo();
    void HideTimeupDialog();
    void TimeUpReward();
    void CrashVehicle();
    void OnClickRevive();
    void Revive();
    void OnClickCrossButton();
    void ShowFuelVideo();
    void HideFuelDialog();
    void FuelReward();
    void OnClickOK(engine::SceneObject* refObject);
    void ShowFullFuil();

    bool reviveGranted() const { return once; }

    static void describe(engine::ClassBuilder<GamePlayUIManager>& c);
    static void ResetForNewRun();

  private:
    void showAllControls();
    void hideAllControls();
    std::vector<engine::SceneObject*> controlGroups() const;
    void holdControlGroups();
    void restoreControlGroups();
    void freezeForDialog();
    void QuitAnalytics();
    void leaveLevel();
    engine::Routine MakeLevelFail(float delay);
    void failLevel();

    bool once = false;
    // The dumper's group was showing when play froze.
    bool onlyOnce = false;
    // The groups showing when play froze, kept from the first freeze until the resume.
    std::vector<engine::Ref<engine::SceneObject>> groupsShowingAtFreeze;
    bool holdingGroups = false;
};

}  // namespace game
