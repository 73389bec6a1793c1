#pragma once

#include <glm/glm.hpp>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/render/MeshRenderer.h"

namespace game {

// Scrolls the main texture with the game clock (tyres, belts, tracks). The offset follows the
// absolute game time, so switching it off and on again jumps to where the clock is now.
class TextureOffsetChagne : public engine::Component {
  public:
    float speed = 1.f;
    glm::vec2 ScrollOffset{0.f, 0.f};
    engine::Ref<engine::MeshRenderer> rend;

    void start() override;
    void update() override;

    static void describe(engine::ClassBuilder<TextureOffsetChagne>& c);
};

}  // namespace game
