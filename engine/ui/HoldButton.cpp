#include "engine/ui/HoldButton.h"

namespace engine {

// A pad hidden under a finger (a control group switched off) must not keep the machine moving.
void HoldButton::onDisable() {
    held_ = false;
}

void HoldButton::describe(ClassBuilder<HoldButton>& c) {
    c.doc("On-screen pad: holds an input axis at a value while pressed.");
    c.field("axis", &HoldButton::axis, "Input axis it drives (Horizontal, Vertical, ...)");
    c.field("value", &HoldButton::value, "Axis value while held, -1..1");
    c.field("interactable", &HoldButton::interactable, "Can be pressed (greyed out when false)");
}

}  // namespace engine
