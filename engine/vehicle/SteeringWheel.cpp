/*
 * Adds up a finger's movement round the wheel's centre into a wheel angle and publishes that angle
 * as a share of full lock. While the wheel is held only Turn() changes the angle; once released,
 * update() winds it back to 0 and publishes each step.
 */
#include "engine/vehicle/SteeringWheel.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/platform/Engine.h"

namespace engine {

std::string SteeringWheel::source() const {
    return fmt::format("wheel:{}", static_cast<const void*>(this));
}

void SteeringWheel::Grab() {
    held_ = true;
}

void SteeringWheel::Turn(float degrees) {
    held_ = true;
    // Past full lock the angle stays put while drag() goes on tracking the finger, so turning back
    // takes effect at once.
    angle_ = std::clamp(degrees, -maxAngle, maxAngle);
    publish();
}

void SteeringWheel::Release() {
    held_ = false;
}

namespace {

// Degrees clockwise on the screen (y grows downwards) from the centre to the point.
float angleAround(glm::vec2 centre, glm::vec2 p) {
    return glm::degrees(std::atan2(p.y - centre.y, p.x - centre.x));
}

}  // namespace

void SteeringWheel::beginDrag(glm::vec2 position, const UiRect& rect) {
    Grab();
    // Only the starting direction is noted, so grabbing the wheel anywhere on it does not turn it.
    fingerAngle_ = angleAround(rect.centre(), position);
}

// Small steps add up, so the wheel can go round more than once and never jumps where the angle
// wraps at the left of the centre.
void SteeringWheel::drag(glm::vec2 position, const UiRect& rect) {
    const float now = angleAround(rect.centre(), position);
    float step = now - fingerAngle_;
    // From 179 to -179 degrees the raw step is -358; adding 360 makes it the 2 degrees really
    // moved.
    if (step > 180.f)
        step -= 360.f;
    if (step < -180.f)
        step += 360.f;
    fingerAngle_ = now;
    Turn(angle_ + step);
}

void SteeringWheel::endDrag() {
    Release();
}

void SteeringWheel::update() {
    // At 0 there is nothing to send, since the step that reached 0 has already published it.
    if (held_ || angle_ == 0.f)
        return;
    const float step = returnSpeed * Engine::current().time().unscaledDeltaTime();
    // The limits at 0 stop the wheel from swinging past the middle: at 540 degrees per second a
    // 1/60 s frame moves 9, so 5 degrees left ends at 0.
    angle_ = angle_ > 0.f ? std::max(0.f, angle_ - step) : std::min(0.f, angle_ + step);
    publish();
}

void SteeringWheel::onDisable() {
    held_ = false;
    angle_ = 0.f;
    // The axis is zeroed at once instead of waiting for the wheel to wind back.
    Input::current().setAxis(source(), axis, 0.f);
}

void SteeringWheel::publish() {
    // At 135 of 270 degrees the axis reads 0.5.
    const float value = maxAngle > 0.f ? angle_ / maxAngle : 0.f;
    Input::current().setAxis(source(), axis, value);
}

void SteeringWheel::describe(ClassBuilder<SteeringWheel>& c) {
    c.doc("On-screen steering wheel feeding the steering axis; springs back when let go.");
    c.field("axis", &SteeringWheel::axis, "Axis fed (full lock = 1)");
    c.field("maxAngle", &SteeringWheel::maxAngle, "Degrees of wheel turn for full lock");
    c.field("returnSpeed", &SteeringWheel::returnSpeed, "Degrees per second back to the middle");
    c.method("Grab", &SteeringWheel::Grab);
    c.method("Turn", &SteeringWheel::Turn, "Turn the held wheel to this angle in degrees");
    c.method("Release", &SteeringWheel::Release);
}

}  // namespace engine
