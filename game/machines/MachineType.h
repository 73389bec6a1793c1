#pragma once

namespace game {

// The kind of tool on a rock machine; scenes set it, nothing in play reads it yet.
enum class MachineType { Drill = 0, Cutter = 1 };

}  // namespace game
