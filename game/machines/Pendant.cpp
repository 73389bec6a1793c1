#include "game/machines/Pendant.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

void Pendant::describe(engine::ClassBuilder<Pendant>& c) {
    c.doc("Hangs a hook or grab straight down from an anchor, with an optional rope.");
    c.field("anchor", &Pendant::anchor, "What it hangs from (a boom tip, a wire's end)");
    c.field("length", &Pendant::length, "Metres below the anchor");
    c.field("rope", &Pendant::rope, "Optional rope stretched from the anchor down to it");
}

void Pendant::start() {
    if (rope)
        ropeThickness_ = rope->transform().localScale().x;
    hang();
}

// In each physics step right after the crane has moved its joints (it sits above the hook in
// the tree), so the hook's body meets loads where the hook is drawn; and again each frame after
// the vehicle it rides on has moved.
void Pendant::fixedUpdate() {
    hang();
}

void Pendant::update() {
    hang();
}

void Pendant::hang() {
    if (!anchor)
        return;
    const engine::Transform& from = anchor->transform();
    const glm::vec3 top = from.position();
    const glm::vec3 bottom = top - glm::vec3(0.f, length, 0.f);
    glm::vec3 heading = from.forward();
    heading.y = 0.f;
    if (glm::length(heading) < 1e-3f) {
        heading = from.up();  // a tip pointing straight down or up: its up lies flat then
        heading.y = 0.f;
    }
    const float yaw = glm::length(heading) < 1e-3f ? 0.f : std::atan2(heading.x, heading.z);
    transform().setPositionAndRotation(bottom, glm::angleAxis(yaw, glm::vec3(0.f, 1.f, 0.f)));
    stretchRope(top, bottom);
}

void Pendant::stretchRope(const glm::vec3& top, const glm::vec3& bottom) {
    if (!rope)
        return;
    engine::Transform& r = rope->transform();
    r.setPositionAndRotation((top + bottom) * 0.5f, glm::quat(1.f, 0.f, 0.f, 0.f));
    r.setLocalScale({ropeThickness_, std::max(glm::length(top - bottom), 0.01f), ropeThickness_});
}

}  // namespace game
