#pragma once

#include "engine/scene/SceneObject.h"

namespace game {

// What a machine's operator holds this frame: the four machine axes, each -1..1 and exactly 0
// when released. Whoever drives the machine fills it (pads, keys, a gamepad, a scenario's
// autopilot all feed the same input axes); the machine only turns it into joint moves.
struct MachineInput {
    float horizontal = 0.f;   // "Horizontal"
    float vertical = 0.f;     // "Vertical"
    float horizontal1 = 0.f;  // "Horizontal1"
    float vertical1 = 0.f;    // "Vertical1"
};

// The machine in control: the one whose task the level has handed control to. Only it answers
// the machine axes; every other machine reads them as 0, so the parked dumper stays still while
// the excavator's bucket keys are held. Level-scoped: each level load starts with no machine in
// control.
class MachineControl {
  public:
    MachineControl() = delete;

    // The machine's object is the one that carries its machine component (the vehicle's root).
    // Null hands control to no machine.
    static void handTo(engine::SceneObject* machine);
    static engine::SceneObject* inControl() { return machine.get(); }
    static bool isInControl(const engine::SceneObject& candidate) {
        return machine.get() == &candidate;
    }

    // The one place the input axes become a machine's input.
    static MachineInput inputFor(const engine::SceneObject& candidate);

    static void hookLevelReset();
    static void ResetForNewRun() { machine = {}; }

  private:
    static inline engine::Ref<engine::SceneObject> machine;
};

}  // namespace game
