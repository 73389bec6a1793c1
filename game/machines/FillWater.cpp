#include "game/machines/FillWater.h"

#include "engine/anim/Animator.h"
#include "engine/platform/Engine.h"
#include "game/core/EventManager.h"

namespace game {

void FillWater::describe(engine::ClassBuilder<FillWater>& c) {
    c.doc(
        "Fills a pond: the water rises to its mark, then the inflow stops and the animator "
        "starts.");
    c.field("water", &FillWater::water, "The water surface that rises");
    c.field("waterParticles", &FillWater::waterParticles, "The inflow, hidden when full");
    c.field("fillAmount", &FillWater::fillAmount, "Rise above the start height");
    c.field("fillSpeed", &FillWater::fillSpeed, "Units a second");
    c.field("completeLevel", &FillWater::completeLevel, "A full pond completes the level");
    c.field("onFull", &FillWater::onFull, "Calls made once the pond is full");
    c.routine("Fill", &FillWater::Fill);
}

// A pond without its water is a broken scene: there is nothing to fill.
void FillWater::start() {
    if (!water)
        return;
    fillAmount += water->transform().localPosition().y;
    startRoutine(Fill(), "Fill");
}

// The mark is a local height while the rise is added to the world height: under a parent that is
// neither turned nor scaled, as ponds are, the two move alike.
bool FillWater::belowTarget() const {
    return water && water->transform().localPosition().y <= fillAmount;
}

engine::Routine FillWater::Fill() {
    while (belowTarget()) {
        engine::Transform& surface = water->transform();
        surface.setPosition(surface.position() +
                            glm::vec3(0.f, fillSpeed * engine::gameTime().deltaTime(), 0.f));
        co_await engine::NextFrame{};
    }
    full();
    if (!completeLevel)
        co_return;
    co_await engine::WaitSeconds{kCompleteAfterSeconds};
    if (EventManager::Instance)
        EventManager::Instance->LevelCompleteEvent();
}

void FillWater::full() {
    if (waterParticles)
        waterParticles->setActive(false);
    if (auto* animator = object().getComponent<engine::Animator>())
        animator->setEnabled(true);
    onFull.invoke();
}

}  // namespace game
