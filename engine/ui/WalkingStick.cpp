/*
 * Turns a drag on a round pad into a direction and publishes it as three axis values. A drag is
 * converted to a share of the way to the rim and handed to push(), which PushAngle() uses as well,
 * so limiting the reach, the dead zone and placing the knob happen in one place. Lifting the
 * finger and disabling the stick both end in Release(), which publishes zeros.
 */
#include "engine/ui/WalkingStick.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The address tells live sticks apart and stays the same for one stick, so each publish() goes out
// under the same name as the last.
std::string WalkingStick::source() const {
    return fmt::format("stick:{}", static_cast<const void*>(this));
}

// How far the knob's centre may go from the middle, in reference pixels: to the rim of the pad.
float WalkingStick::travel() const {
    auto* pad = object().getComponent<RectTransform>();
    auto* k = knob ? knob->getComponent<RectTransform>() : nullptr;
    const float padRadius = pad ? pad->sizeDelta.x * 0.5f : 100.f;
    const float knobRadius = k ? k->sizeDelta.x * 0.5f : 0.f;
    // The floor of 1 keeps the result above zero when the knob is as wide as the pad, because
    // drag() divides by it.
    return std::max(1.f, padRadius - knobRadius);
}

void WalkingStick::PushAngle(float degrees) {
    const float a = glm::radians(degrees);
    // Sine goes to x and cosine to y because 0 degrees is up: 90 gives (1, 0).
    push({std::sin(a), std::cos(a)});
}

// Past the dead zone the reading starts again from 0, so a small push walks slowly instead of
// jumping to a stride.
void WalkingStick::push(glm::vec2 offset) {
    const float length = glm::length(offset);
    if (length > 1.f)
        offset /= length;
    held_ = true;
    placeKnob(offset);
    const float reach = std::min(length, 1.f);
    // With a dead zone of 0.12, a reach of 0.56 reads as 0.44 / 0.88 = 0.5. A dead zone of 1 does
    // not divide by zero, since reach is at most 1 and the first test catches it.
    direction_ = reach <= deadZone || length <= 0.f
                     ? glm::vec2(0.f)
                     : offset / reach * ((reach - deadZone) / (1.f - deadZone));
    publish();
}

void WalkingStick::Release() {
    held_ = false;
    direction_ = glm::vec2(0.f);
    placeKnob(glm::vec2(0.f));
    publish();
}

void WalkingStick::onDisable() {
    Release();
}

void WalkingStick::beginDrag(glm::vec2 position, const UiRect& rect) {
    drag(position, rect);
}

// Screen pixels grow downwards; the stick's up is the top of the picture.
void WalkingStick::drag(glm::vec2 position, const UiRect& rect) {
    auto* pad = object().getComponent<RectTransform>();
    const float pixelsPerUnit = pad && pad->sizeDelta.x > 0 ? rect.w / pad->sizeDelta.x : 1.f;
    // A pad 200 units wide drawn 400 pixels wide has 2 pixels per unit; with a knob 80 units wide
    // the travel is 60 units, so 120 pixels from the centre is the rim.
    const glm::vec2 offset = (position - rect.centre()) / (travel() * pixelsPerUnit);
    push({offset.x, -offset.y});
}

void WalkingStick::endDrag() {
    Release();
}

void WalkingStick::placeKnob(glm::vec2 offset) {
    auto* k = knob ? knob->getComponent<RectTransform>() : nullptr;
    if (k)
        k->anchoredPosition = glm::vec2(offset.x, -offset.y) * travel();
}

void WalkingStick::publish() {
    Input& input = Input::current();
    input.setAxis(source(), sideAxis, direction_.x);
    // Up and down share one component, so at most one of the two axes is above 0: y = -0.5 gives
    // forward 0 and back 0.5.
    input.setAxis(source(), forwardAxis, std::max(direction_.y, 0.f));
    input.setAxis(source(), backAxis, std::max(-direction_.y, 0.f));
}

void WalkingStick::describe(ClassBuilder<WalkingStick>& c) {
    c.doc("On-screen stick for walking: a direction on the driving axes; centres when let go.");
    c.field("sideAxis", &WalkingStick::sideAxis, "Axis fed sideways (right +)");
    c.field("forwardAxis", &WalkingStick::forwardAxis, "Axis fed pushing up, 0..1");
    c.field("backAxis", &WalkingStick::backAxis, "Axis fed pulling down, 0..1");
    c.field("knob", &WalkingStick::knob, "The part that follows the thumb");
    c.field("deadZone", &WalkingStick::deadZone, "Share of the way to the rim read as rest");
    c.method("PushAngle", &WalkingStick::PushAngle,
             "Push to the rim towards a screen angle: 0 up, 90 right");
    c.method("Release", &WalkingStick::Release, "The thumb left the stick");
}

}  // namespace engine
