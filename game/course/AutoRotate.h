#pragma once

#include <glm/glm.hpp>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

// Spins its object about its own axes (fans, signs, wheels on display).
class AutoRotate : public engine::Component {
  public:
    void update() override;

    static void describe(engine::ClassBuilder<AutoRotate>& c);

  private:
    glm::vec3 rotationSpeed{0.f, 150.f, 0.f};  // degrees per second
};

}  // namespace game
