/*
 * Marks its object as it wakes, before a later scene load could remove it.
 */
#include "game/course/DummyBar.h"

#include "engine/platform/Engine.h"

namespace game {

void DummyBar::describe(engine::ClassBuilder<DummyBar>& c) {
    c.doc("Keeps its object across scene loads.");
}

void DummyBar::awake() {
    engine::scenes().dontDestroyOnLoad(object());
}

}  // namespace game
