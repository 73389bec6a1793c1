#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

// Keeps the cross-promotion advert object shown while its panel is open.
class HandleNativeAd : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> cpAd;

    void onEnable() override;
    void onDisable() override;

    static void describe(engine::ClassBuilder<HandleNativeAd>& c);
};

}  // namespace game
