#pragma once

#include <glm/glm.hpp>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// A camera for working a machine: it rides at `offset` from the machine, in the frame of the
// machine's heading (x right, y up, z forward), and looks at what the machine works with (the
// drill's bit, the bucket), so the tool, the load and where it goes stay in the picture while
// the machine turns. It eases after the machine and starts in place when switched on.
class WorkCamera : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> machine;
    engine::Ref<engine::SceneObject> focus;
    glm::vec3 offset{-5.f, 4.5f, -3.f};
    glm::vec3 focusOffset{0.f};  // added to the focus, in world space
    float damping = 3.f;         // how quickly it catches up, per second

    void onEnable() override;
    void lateUpdate() override;

    static void describe(engine::ClassBuilder<WorkCamera>& c);

  private:
    void follow(float blend);
};

}  // namespace game
