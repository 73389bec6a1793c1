/*
 * Turns an animal's clip player over to "swim" on contact with a tagged volume; an animal without
 * a clip player, or without a clip of that name, goes on as it was.
 */
#include "game/course/AnimalBehaviour.h"

#include "engine/anim/Animation.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace game {

void AnimalBehaviour::describe(engine::ClassBuilder<AnimalBehaviour>& c) {
    c.doc("Switches the animal's clip to \"swim\" when it enters water tagged \"Animal\".");
}

void AnimalBehaviour::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Animal"))
        return;
    auto* animation = object().getComponent<engine::Animation>();
    if (!animation)
        return;
    if (auto swim = animation->find("swim")) {
        animation->clip = swim;
        animation->play();
    }
}

}  // namespace game
