/*
 * Chooses between a part's two looks once, on waking, from saved progress; a later change in
 * progress shows when the part is next created.
 */
#include "game/course/ParkPart.h"

#include "game/storage/PrefKeys.h"

namespace game {

void ParkPart::describe(engine::ClassBuilder<ParkPart>& c) {
    c.doc("A part of the park shown finished once the level that builds it has been won.");
    c.field("builtByLevel", &ParkPart::builtByLevel, "The level that builds it (1-9)");
    c.field("finished", &ParkPart::finished, "Shown once it is built");
    c.field("building", &ParkPart::building, "Shown until then: the building site");
}

bool ParkPart::built() const {
    // For a part built by level 2, LevelOpened must be at least 3 and the current level must not
    // be 2.
    return PrefKeys::LevelOpened.get() > builtByLevel && PrefKeys::LevelNo.get() != builtByLevel;
}

void ParkPart::awake() {
    const bool done = built();
    engine::setActive(finished, done);
    engine::setActive(building, !done);
}

}  // namespace game
