#include "game/core/WorkCamera.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/platform/Engine.h"

namespace game {

void WorkCamera::describe(engine::ClassBuilder<WorkCamera>& c) {
    c.doc("Work camera: rides beside a machine, looking at its tool.");
    c.field("machine", &WorkCamera::machine, "The machine it rides with");
    c.field("focus", &WorkCamera::focus, "What it looks at (the tool, the bucket)");
    c.field("offset", &WorkCamera::offset, "From the machine, in its heading: right, up, forward");
    c.field("focusOffset", &WorkCamera::focusOffset, "Added to the focus, world metres");
    c.field("damping", &WorkCamera::damping, "How quickly it catches up, per second");
}

void WorkCamera::onEnable() {
    follow(1.f);
}

// Real time, so the view settles at the same pace at any frame rate or time scale.
void WorkCamera::lateUpdate() {
    const float dt = engine::gameTime().unscaledDeltaTime();
    follow(1.f - std::exp(-damping * dt));
}

void WorkCamera::follow(float blend) {
    if (!machine)
        return;
    const engine::Transform& m = machine->transform();
    glm::vec3 ahead = m.forward();
    ahead.y = 0.f;
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
    const glm::vec3 right(ahead.z, 0.f, -ahead.x);
    const glm::vec3 wanted =
        m.position() + right * offset.x + glm::vec3(0, offset.y, 0) + ahead * offset.z;
    const glm::vec3 at = transform().position() + (wanted - transform().position()) * blend;
    transform().setPosition(at);
    const glm::vec3 target = (focus ? focus->transform().position() : m.position()) + focusOffset;
    transform().lookAt(target);
}

}  // namespace game
