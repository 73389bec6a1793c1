/*
 * Passes the machine axes on each time the component is enabled; nothing here takes them back when
 * it is disabled.
 */
#include "game/machines/TakeControl.h"

#include "game/machines/MachineControl.h"

namespace game {

void TakeControl::describe(engine::ClassBuilder<TakeControl>& c) {
    c.doc("When switched on, hands the machine axes to one machine (or to none).");
    c.field("machine", &TakeControl::machine, "The machine in control from now; empty for none");
}

void TakeControl::onEnable() {
    MachineControl::handTo(machine.get());
}

}  // namespace game
