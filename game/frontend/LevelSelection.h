#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Image.h"

namespace game {

// The ten level buttons. Levels 1 to "LevelOpened" can be chosen; choosing one stores it and
// brings up the loading panel.
class LevelSelection : public engine::Component {
  public:
    static inline engine::Ref<LevelSelection> _instance;

    engine::Ref<engine::SceneObject> levels;  // child i is the button of level i + 1
    engine::Ref<engine::Image> highlight;
    engine::Ref<engine::SceneObject> loading;
    engine::Ref<engine::SceneObject> nativeFacebookAd;
    std::shared_ptr<engine::AudioClip> bgMusic;
    engine::Ref<engine::SceneObject> modeScreen;

    void awake() override;
    void onEnable() override;
    void start() override;
    void onDestroy() override;

    void SelectLevel(int level);
    void OnBtnSelect();
    void OnBtnBack();

    static void describe(engine::ClassBuilder<LevelSelection>& c);

  private:
    int levelOpened = 0;
};

}  // namespace game
