#pragma once

#include <string>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

// An on-screen control that holds an axis (and/or a named button) while the player's finger is
// on it: gas, brake, left, right, handbrake, the machines' arm buttons. Letting go, or the
// control being hidden, returns the axis to exactly 0.
//
// Two ways feed it. Press/Release publish the axis under the control's own input source. A
// finger on the screen is tracked by the UI system instead, which marks the pad held
// (setHeld) and sums the held pads of one axis itself, so left at -1 and right at +1 cancel.
class HoldButton : public Component {
  public:
    std::string axis;    // e.g. "Gas", "Steer", "Vertical1"; empty for none
    float value = 1.f;   // what the axis reads while held (-1 for left, down)
    std::string button;  // e.g. "Handbrake"; empty for none
    bool interactable = true;

    void Press();
    void Release();
    bool held() const { return held_; }
    void setHeld(bool held) { held_ = held; }

    void onDisable() override;

    static void describe(ClassBuilder<HoldButton>& c);

  private:
    void publish(bool held);

    bool held_ = false;
};

}  // namespace engine
