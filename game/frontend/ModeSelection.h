#pragma once

#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Image.h"

namespace game {

// Day, night or rain. Day is always open; night and rain open for a watched rewarded video each
// and stay open for good.
class ModeSelection : public engine::Component {
  public:
    static inline engine::Ref<ModeSelection> _instance;

    std::vector<engine::Ref<engine::Image>> modes;  // [0] night, [1] rain
    engine::Ref<engine::SceneObject> mainMenuScreen;
    engine::Ref<engine::SceneObject> levelSelectionScren;
    engine::Ref<engine::SceneObject> nightVideoBTN;
    engine::Ref<engine::SceneObject> rainVideoBTN;
    engine::Ref<engine::SceneObject> videoNotAvailable;
    engine::Ref<engine::SceneObject> backBTN;
    engine::Ref<engine::SceneObject> showNightVideoBtn;
    engine::Ref<engine::SceneObject> showRainVideoBtn;

    void awake() override;
    void onEnable() override;
    void onDestroy() override;

    void LockModes();
    void SelectMode(int modeID);
    void LoadMainMenu();
    void ShowNightVideo();
    void UnlockNightMode();
    void ShowRainVideo();
    void UnlockRainMode();
    void HideVideoNotAvailableDialog();
    void ShowRewardedVideo() {}

    static void describe(engine::ClassBuilder<ModeSelection>& c);

  private:
    void setModeOpen(std::size_t index, bool open);
};

}  // namespace game
