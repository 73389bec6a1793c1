#pragma once

#include <string>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

// An on-screen pad that holds an input axis (and/or a named button) while a finger rests on it:
// the machine levers, the pedals, the steering and the handbrake of the driving pads. Machines
// read only the axis ("Vertical", "Gas", ...), so a keyboard or gamepad drives them the same way.
// Several pads may share an axis (left at -1, right at +1): the axis is the sum of the held ones,
// clamped to -1..1. Letting go, or the pad being hidden, returns the axis to exactly 0.
class HoldButton : public Component {
  public:
    std::string axis;    // e.g. "Gas", "Steer", "Vertical1"; empty for none
    float value = 1.f;   // what the axis reads while held (-1 for left, down)
    std::string button;  // e.g. "Handbrake"; empty for none
    bool interactable = true;

    ~HoldButton() override;

    bool held() const { return held_; }
    // Only an active, enabled, interactable pad can be held.
    void setHeld(bool held);
    void Press() { setHeld(true); }
    void Release() { setHeld(false); }

    void onDisable() override;

    static void describe(ClassBuilder<HoldButton>& c);

  private:
    void publish() const;

    bool held_ = false;
};

}  // namespace engine
