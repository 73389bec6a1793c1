/*
 * Lets on-screen pads drive named input axes and buttons. setHeld() keeps one shared list of held
 * pads in step with each pad's own flag, and publish() then recomputes this pad's axis and button
 * from that whole list, so pads with the same name combine.
 */
#include "engine/ui/HoldButton.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"

namespace engine {
namespace {

// The pads under a finger right now, across every canvas.
std::vector<const HoldButton*>& heldPads() {
    static std::vector<const HoldButton*> pads;
    return pads;
}

constexpr const char* kSource = "ui";

}  // namespace

// The list holds raw pointers, so a pad must leave it before its memory goes.
HoldButton::~HoldButton() {
    std::erase(heldPads(), this);
}

void HoldButton::setHeld(bool held) {
    // A press on a pad that can't be used counts as a release.
    if (held && (!interactable || !isActiveAndEnabled()))
        held = false;
    if (held_ == held)
        return;
    held_ = held;
    auto& pads = heldPads();
    if (held)
        pads.push_back(this);
    else
        std::erase(pads, this);
    // Must follow the list change, since publish() reads the list.
    publish();
}

void HoldButton::publish() const {
    Input& input = Input::current();
    const auto& pads = heldPads();
    if (!axis.empty()) {
        float sum = 0.f;
        for (const HoldButton* p : pads) {
            if (p->axis == axis)
                sum += p->value;
        }
        // Opposite pads cancel out: -1 and 1 give 0, while two pads of 1 are clamped to 1.
        input.setAxis(kSource, axis, std::clamp(sum, -1.f, 1.f));
    }
    if (!button.empty()) {
        // Releasing one pad leaves the button down while another pad with that name is held.
        const bool any = std::any_of(pads.begin(), pads.end(),
                                     [&](const HoldButton* p) { return p->button == button; });
        input.setButton(kSource, button, any);
    }
}

// A pad hidden under a finger (a control group switched off) must not keep the machine moving.
void HoldButton::onDisable() {
    setHeld(false);
}

void HoldButton::describe(ClassBuilder<HoldButton>& c) {
    c.doc("On-screen pad: holds an input axis (and/or a button) while pressed.");
    c.field("axis", &HoldButton::axis, "Input axis it drives (Gas, Steer, Vertical, ...)");
    c.field("value", &HoldButton::value, "Axis value while held, -1..1");
    c.field("button", &HoldButton::button, "Button held while pressed (Handbrake); empty for none");
    c.field("interactable", &HoldButton::interactable, "Can be pressed (greyed out when false)");
    c.method("Press", &HoldButton::Press, "The finger went down on the pad");
    c.method("Release", &HoldButton::Release, "The finger left the pad");
}

}  // namespace engine
