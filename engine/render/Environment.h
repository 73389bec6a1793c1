#pragma once

#include <memory>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Material.h"

namespace engine {

// A scene's sky, ambient light and fog; copied into the run-wide RenderSettings when it wakes.
class Environment : public Component {
  public:
    std::shared_ptr<Material> skybox;
    Color ambientColor = Color::fromBytes(150, 160, 175);
    bool fog = true;
    Color fogColor = Color::fromBytes(190, 215, 235);
    float fogStart = 60.f;
    float fogEnd = 300.f;

    void awake() override;

    static void describe(ClassBuilder<Environment>& c);
};

}  // namespace engine
