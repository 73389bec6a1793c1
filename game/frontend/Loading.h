#pragma once

#include <memory>
#include <string>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"

namespace game {

// The loading panel of the menu: it loads "Gameplay" behind a progress bar and a spinner the
// first time the panel is shown, and lets the new scene in as soon as it is nearly loaded.
class Loading : public engine::Component {
  public:
    engine::Ref<engine::Image> loadFillImage;
    engine::Ref<engine::SceneObject> loadingCircle;

    void start() override;

    // For a control bound in a scene; the game itself only ever loads "Gameplay".
    void LoadScene(std::string sceneName);

    static void describe(engine::ClassBuilder<Loading>& c);

  private:
    static constexpr float kSpinPerFrameAt60 = 5.f;
    static float spinStep();
    engine::Routine LoadSceneWithProgress(std::string sceneName);

    std::shared_ptr<engine::AsyncLoad> ao;
};

}  // namespace game
