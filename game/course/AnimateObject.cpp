/*
 * Carries an object to a destination's position and rotation frame by frame. The position moves at
 * constant speed and lands exactly, while the rotation closes a share of the remaining turn each
 * frame and so slows towards the end. Once both are close enough, arrive() may enable a box
 * collider, depending on the current level, and then destroys the component, leaving the object in
 * place.
 */
#include "game/course/AnimateObject.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/platform/Engine.h"
#include "game/storage/PrefKeys.h"

namespace game {

namespace {

constexpr float kSamePlace = 0.00001f;
// Compared with the quaternion dot product, the cosine of half the angle between two rotations:
// this value allows about 0.16 degrees.
constexpr float kSameTurn = 0.999999f;

glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 gap = to - from;
    const float distance = glm::length(gap);
    // Within one step of the goal it returns the goal itself, so the glide neither overshoots nor
    // hovers around it. At 4 units a second and 0.02 s, a step is 0.08.
    if (distance <= maxStep || distance == 0.f)
        return to;
    return from + gap / distance * maxStep;
}

void enableBox(engine::SceneObject* object) {
    if (!object)
        return;
    if (auto* box = object->getComponent<engine::BoxCollider>())
        box->setEnabled(true);
}

}  // namespace

void AnimateObject::describe(engine::ClassBuilder<AnimateObject>& c) {
    c.doc("Glides its object onto a destination, then removes itself.");
    c.field("destination", &AnimateObject::destination, "Where to end up");
    c.field("moveSpeed", &AnimateObject::moveSpeed, "Units per second");
    c.field("rotateSpeed", &AnimateObject::rotateSpeed, "Turn rate");
}

void AnimateObject::update() {
    // With no destination it stays where it is and the component remains.
    if (!destination)
        return;
    const float dt = engine::gameTime().deltaTime();
    const engine::Transform& goal = destination->transform();
    // The share is capped at 1, so a long frame ends on the goal's rotation and not beyond it.
    const glm::quat turn =
        glm::slerp(transform().rotation(), goal.rotation(), std::min(dt * rotateSpeed, 1.f));
    transform().setRotation(turn);
    transform().setPosition(moveTowards(transform().position(), goal.position(), dt * moveSpeed));
    const bool placed = glm::length(transform().position() - goal.position()) < kSamePlace;
    // The absolute value matters because a quaternion and its negative are the same rotation.
    const bool turned = std::abs(glm::dot(transform().rotation(), goal.rotation())) > kSameTurn;
    if (placed && turned)
        arrive();
}

// Level 2's pieces are struck through their first child, level 5's through themselves.
void AnimateObject::arrive() {
    const int level = PrefKeys::LevelNo.get();
    if (level == 2)
        enableBox(object().childCount() > 0 ? object().child(0) : nullptr);
    else if (level == 5)
        enableBox(&object());
    // Destroys this component only, not the object that carries it.
    engine::scenes().destroy(*this);
}

}  // namespace game
