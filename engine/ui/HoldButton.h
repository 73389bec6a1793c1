#pragma once

#include <string>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

// An on-screen pad that holds an input axis while a finger rests on it: the machine levers and
// the pedals and steering of the driving pads. Machines read only the axis ("Vertical",
// "Horizontal1", ...), through the "ui" source of Input, so a keyboard or gamepad can drive them
// the same way. Several pads may share an axis (left at -1, right at +1): the axis is the sum of
// the held ones, clamped to -1..1.
class HoldButton : public Component {
  public:
    std::string axis = "Vertical";
    float value = 1.f;
    bool interactable = true;

    bool held() const { return held_; }
    void setHeld(bool held) { held_ = held; }

    void onDisable() override;

    static void describe(ClassBuilder<HoldButton>& c);

  private:
    bool held_ = false;
};

}  // namespace engine
