#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// Glides its object onto a destination (a new building piece dropping into place), then removes
// itself. On the levels whose pieces are walked on or struck, the arrived piece becomes solid.
class AnimateObject : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> destination;
    float moveSpeed = 4.f;    // units per second
    float rotateSpeed = 2.f;  // fraction of the remaining turn per second

    void update() override;

    static void describe(engine::ClassBuilder<AnimateObject>& c);

  private:
    void arrive();
};

}  // namespace game
