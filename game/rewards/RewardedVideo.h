#pragma once

#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

class MainMenuController;

// The menu's watch-a-video rewards: type 0 opens the next locked level from the level-selection
// screen, types 1-5 are the main menu's five offers. It also puts the video button on the first
// locked level while a rewarded advert is ready. Off a phone a press grants at once.
class RewardedVideo : public engine::Component {
  public:
    engine::Ref<MainMenuController> refMainMenuController;
    // Element i sits on the lock overlay of level i + 2; its grandparent is the level button.
    std::vector<engine::Ref<engine::SceneObject>> videoBtns;
    engine::Ref<engine::SceneObject> rewardBtn;

    void start() override;
    void ShowVideo(int rewardID);

    static void describe(engine::ClassBuilder<RewardedVideo>& c);

  private:
    // One grant per watched video: no further advert is asked for after it.
    void GiveReward();
    void openNextLevel();
    void grantUnlock(int type);
    void showVideoButtonOfFirstLockedLevel();

    int rewardType = -1;
};

}  // namespace game
