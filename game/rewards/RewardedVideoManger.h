#pragma once

#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// Turns a watched rewarded advert into its reward: by the name of the button that asked (the
// second chances of a level, the menu's unlock buttons), by a numbered reward type, or the
// all-controls unlock. One manager in each scene that offers rewards.
class RewardedVideoManger : public engine::Component {
  public:
    static inline engine::Ref<RewardedVideoManger> instance;

    engine::Ref<engine::SceneObject> RewardPanel;
    std::vector<engine::Ref<engine::SceneObject>> panels;  // closed when a by-button reward lands
    bool RVshown = false;

    void start() override;

    bool IsLoaded();
    void Show(engine::SceneObject* btn);
    void CompleteReward();
    void ShowVideo(int rewardID);
    void GiveReward();
    void Unlock_AllControls();
    void ShowRewardedAllControls();
    void ShowPanel();
    void OnNo();

    int rewardType() const { return rewardType_; }

    static void describe(engine::ClassBuilder<RewardedVideoManger>& c);
    static void ResetForNewRun();

  private:
    int rewardType_ = -1;
    engine::Ref<engine::SceneObject> RewardedBtn;
};

}  // namespace game
