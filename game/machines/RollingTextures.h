#pragma once

#include <vector>

#include "engine/scene/SceneObject.h"

namespace engine {
class VehicleController;
}

namespace game {

// Tyres and tracks whose textures scroll (their TextureOffsetChagne) while the machine rolls,
// touched only when the rolling state changes.
struct RollingTextures {
    // Faster than this (in the controller's unit) counts as rolling; exactly this does not.
    static constexpr float kRollingSpeed = 1.f;

    static bool rolling(const engine::VehicleController* car);
    static void scroll(const std::vector<engine::Ref<engine::SceneObject>>& parts, bool on);
    // Scrolls the parts when `scrolling` no longer matches the machine's rolling; returns the
    // state they are left in.
    static bool follow(const engine::VehicleController* car,
                       const std::vector<engine::Ref<engine::SceneObject>>& parts, bool scrolling);
};

}  // namespace game
