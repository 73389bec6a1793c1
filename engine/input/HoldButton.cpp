/*
 * Turns a press on an on-screen control into entries in Input. Press() and Release() go through
 * publish(), which writes both the axis and the button, while setHeld() records the state and
 * writes only the button. They share the name from source(), so a hold and its release meet in the
 * same entry.
 */
#include "engine/input/HoldButton.h"

#include <fmt/format.h>

#include "engine/input/Input.h"

namespace engine {

void HoldButton::Press() {
    if (!isActiveAndEnabled())
        return;
    publish(true);
}

void HoldButton::Release() {
    publish(false);
}

void HoldButton::setHeld(bool held) {
    held_ = held;
    if (!button.empty())
        Input::current().setButton(source(), button, held);
}

void HoldButton::onDisable() {
    publish(false);
}

void HoldButton::publish(bool held) {
    held_ = held;
    Input& input = Input::current();
    if (!axis.empty())
        input.setAxis(source(), axis, held ? value : 0.f);
    if (!button.empty())
        input.setButton(source(), button, held);
}

// The object's address keeps controls apart, so letting go of one leaves another's hold on the
// same axis.
std::string HoldButton::source() const {
    return fmt::format("touch:{}", static_cast<const void*>(this));
}

void HoldButton::describe(ClassBuilder<HoldButton>& c) {
    c.doc("On-screen control that holds an axis or button while pressed.");
    c.field("axis", &HoldButton::axis, "Axis held while pressed; empty for none");
    c.field("value", &HoldButton::value, "Axis value while pressed, -1..1");
    c.field("button", &HoldButton::button, "Button held while pressed; empty for none");
    c.field("interactable", &HoldButton::interactable, "Can be pressed (greyed out when false)");
    c.method("Press", &HoldButton::Press, "The finger went down on the control");
    c.method("Release", &HoldButton::Release, "The finger left the control");
}

}  // namespace engine
