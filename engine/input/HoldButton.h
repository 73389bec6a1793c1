#pragma once

#include <string>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

// An on-screen control that holds an axis (and/or a named button) while the player's finger is
// on it: gas, brake, left, right, handbrake, the machines' arm buttons. Letting go, or the
// control being hidden, returns the axis to exactly 0.
//
// Two routes press it. Press/Release (scene bindings, scenarios) publish the axis under the
// control's own source. The touch layer uses setHeld and sums the axes of all held pads itself,
// so that left and right held together cancel out.
class HoldButton : public Component {
  public:
    std::string axis;    // e.g. "Gas", "Steer", "Vertical1"; empty for none
    float value = 1.f;   // what the axis reads while held (-1 for left, down)
    std::string button;  // e.g. "Handbrake"; empty for none
    bool interactable = true;

    void Press();
    void Release();
    bool held() const { return held_; }
    // The touch layer's finger: the pad's held state and its button; the axis is summed there.
    void setHeld(bool held);

    void onDisable() override;

    static void describe(ClassBuilder<HoldButton>& c);

  private:
    void publish(bool held);
    std::string source() const;

    bool held_ = false;
};

}  // namespace engine
