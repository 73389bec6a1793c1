#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// Keeps a crane's hook or grab hanging straight down from its anchor (the boom's tip, the end of
// the hoist wire): `length` below it, upright, turned with the anchor's heading on the ground
// plane, whatever the boom does above it. A rope, if given, is stretched between the two: a
// unit-long shape along its Y, scaled to the gap.
class Pendant : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> anchor;
    float length = 0.f;
    engine::Ref<engine::SceneObject> rope;

    void start() override;
    void fixedUpdate() override;
    void update() override;

    static void describe(engine::ClassBuilder<Pendant>& c);

  private:
    void hang();
    void stretchRope(const glm::vec3& top, const glm::vec3& bottom);

    float ropeThickness_ = 0.05f;
};

}  // namespace game
