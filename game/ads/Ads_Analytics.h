#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

// The one place that names analytics events: every screen the player reaches and every level
// start, win, loss, restart and quit. It also puts the top banner up when it starts. One instance
// lives across scene loads; later copies remove themselves.
class Ads_Analytics : public engine::Component {
  public:
    static inline engine::Ref<Ads_Analytics> Instance;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void MainMenuScreen();
    void AppExitAd_Analytics();
    void LevelSelectionAd_Analytics();
    void LevelAnalytics(int levelId);
    void LevelCompleteAnalytics(int levelId);
    void LevelCompleteAd_Analytics(int levelId);
    void LevelFailAnalytics(int levelId);
    void LevelFailAd_Analytics(int levelId);
    void MainMenuAd_Analytics(int levelId);
    void PauseRestartAd_Analytics(int levelId);
    void PauseResume_Analytics();
    void Pause_Analytics();
    void LevelCompleteRestart_Analytics(int levelId);
    void LevelFailRestart_Analytics(int levelId);
    void LevelCompleteQuit_Analytics(int levelId);
    void LevelFailQuit_Analytics(int levelId);
    void LevelCompleteNextButton_Analytics(int levelId);
    void ExitYesBtn_Analytics();
    void ExitNoBtn_Analytics();

    void ShowBanner();
    // Kept for the main menu and the cut-scene camera, which call them; the banner stays.
    void LoadMainSceneAds() {}
    void HideBanner() {}

    static void describe(engine::ClassBuilder<Ads_Analytics>& c);
};

}  // namespace game
