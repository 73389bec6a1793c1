/*
 * Turns texture scrolling on or off for a set of parts by a vehicle's speed, while the caller
 * keeps the on/off state between calls.
 */
#include "game/machines/RollingTextures.h"

#include "engine/vehicle/VehicleController.h"
#include "game/course/TextureOffsetChagne.h"

namespace game {

bool RollingTextures::rolling(const engine::VehicleController* car) {
    return car && car->speed() > kRollingSpeed;
}

void RollingTextures::scroll(const std::vector<engine::Ref<engine::SceneObject>>& parts, bool on) {
    for (const auto& part : parts) {
        if (!part)
            continue;
        if (auto* texture = part->getComponent<TextureOffsetChagne>())
            texture->setEnabled(on);
    }
}

bool RollingTextures::follow(const engine::VehicleController* car,
                             const std::vector<engine::Ref<engine::SceneObject>>& parts,
                             bool scrolling) {
    const bool moving = rolling(car);
    // At speed 3 with `scrolling` false, the parts are switched on and true is returned; passing
    // that true back at the same speed touches nothing.
    if (moving != scrolling)
        scroll(parts, moving);
    return moving;
}

}  // namespace game
