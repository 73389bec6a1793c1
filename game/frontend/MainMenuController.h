#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

// The main menu: banner, music and the menu screen report when it opens, the first-login gift,
// play, settings, the two store pages, the exit dialog, and the five offers that the back key
// puts up while a rewarded video is ready.
class MainMenuController : public engine::Component {
  public:
    static inline engine::Ref<MainMenuController> _instance;

    engine::Ref<engine::SceneObject> mainPanel;
    engine::Ref<engine::SceneObject> settingsPanel;
    engine::Ref<engine::SceneObject> exitPanel;
    std::shared_ptr<engine::AudioClip> bgMusic;
    engine::Ref<engine::SceneObject> levelSelectionPanel;
    engine::Ref<engine::SceneObject> steeringDLG;
    engine::Ref<engine::SceneObject> tiltDLG;
    engine::Ref<engine::SceneObject> nightDLG;
    engine::Ref<engine::SceneObject> rainDLG;
    engine::Ref<engine::SceneObject> petrolDLG;
    engine::Ref<engine::SceneObject> mapDLG;
    engine::Ref<engine::SceneObject> modeScreen;
    engine::Ref<engine::SceneObject> specialOfferVideoBtn;
    engine::Ref<engine::SceneObject> loginRewardPanel;

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void OnBtnPlay();
    void OnBtnSettings();
    void ShowSpecialOffer();
    void NoThanks();
    void OnBtnExit();
    void OnBtnYes();
    void OnBtnNo();
    void OnBtnMoreApps();
    void OnBtnRateUs();
    void OnBtnPrivacyPolicy() {}
    void OnBtnAgree() {}
    void loginRewardClaim();
    // A reward of this type was granted: its offer dialog goes and the main panel comes back.
    void CloseOffer(int rewardType);

    // The offer dialog of a reward type 1-5 (steering, tilt, night, rain, unlimited fuel).
    engine::SceneObject* offerDialog(int rewardType) const;

    static void describe(engine::ClassBuilder<MainMenuController>& c);

  private:
    void showLoginRewardIfUnclaimed();
    void openStorePage(const char* setting);
};

}  // namespace game
