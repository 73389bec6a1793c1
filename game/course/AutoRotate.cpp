/*
 * Turns its object each frame by speed times frame time: 150 degrees a second over 0.02 s is 3
 * degrees.
 */
#include "game/course/AutoRotate.h"

#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"

namespace game {

void AutoRotate::describe(engine::ClassBuilder<AutoRotate>& c) {
    c.doc("Spins its object.");
    c.field("rotationSpeed", &AutoRotate::rotationSpeed, "Degrees per second about each axis");
}

void AutoRotate::update() {
    transform().rotate(rotationSpeed * engine::gameTime().deltaTime(), engine::Space::Self);
}

}  // namespace game
