#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace game {

// A counted group: a parent whose children are a task's items (a heap of sand to scoop, a group
// of rocks to crush), taken one at a time, with a bar of what is left. The first item taken fixes
// the group's size (its items but the last one) and shows the bar's panel (the bar's parent); the
// item that finds two or fewer left uses the group up.
struct CountedGroup {
    struct Count {
        engine::SceneObject* group = nullptr;  // null for an item on its own
        int left = 0;
        bool usedUp = false;
    };

    // Counts `item`'s group as the item is taken. The item still counts; items taken earlier in
    // the same physics step are on their way out and no longer do, so a grab that comes down on
    // two pieces at once counts both.
    static Count take(const engine::SceneObject& item, int& total, engine::Image* bar);
    // The bar once the item is gone: the share of the group still to take.
    static void showLeft(engine::Image* bar, const Count& count, int total);
};

}  // namespace game
