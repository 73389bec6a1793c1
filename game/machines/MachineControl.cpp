/*
 * Holds which machine is in control and gives the input axes to that one alone; handing control
 * over takes effect at the next inputFor call.
 */
#include "game/machines/MachineControl.h"

#include "engine/input/Input.h"
#include "engine/platform/Engine.h"

namespace game {

void MachineControl::handTo(engine::SceneObject* next) {
    machine = engine::Ref<engine::SceneObject>(next);
}

MachineInput MachineControl::inputFor(const engine::SceneObject& candidate) {
    // Default values are all 0, so a machine without control sees released axes.
    if (!isInControl(candidate))
        return {};
    const engine::Input& input = engine::Input::current();
    return {input.axis("Horizontal"), input.axis("Vertical"), input.axis("Horizontal1"),
            input.axis("Vertical1")};
}

void MachineControl::hookLevelReset() {
    if (!engine::Engine::exists())
        return;
    // Each call adds another hook.
    engine::scenes().addSceneLoadedHook([](engine::Scene&) { ResetForNewRun(); });
}

}  // namespace game
