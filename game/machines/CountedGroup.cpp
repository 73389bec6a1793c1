/*
 * Counts the items left in a taken item's group and shows them on a bar. take fixes the total
 * once, while it is still zero or less, and showLeft divides by it.
 */
#include "game/machines/CountedGroup.h"

#include <algorithm>

namespace game {

namespace {

int itemsLeft(const engine::SceneObject& group) {
    int left = 0;
    // Items queued for destruction can still be children, so they are left out.
    for (std::size_t i = 0; i < group.childCount(); ++i)
        left += group.child(i)->destroyQueued() ? 0 : 1;
    return left;
}

}  // namespace

CountedGroup::Count CountedGroup::take(const engine::SceneObject& item, int& total,
                                       engine::Image* bar) {
    Count count;
    count.group = item.parent();
    if (!count.group)
        return count;
    count.left = itemsLeft(*count.group);
    if (total <= 0) {
        total = count.left - 1;
        if (bar && bar->object().parent())
            bar->object().parent()->setActive(true);
    }
    count.usedUp = count.left <= 2;
    return count;
}

void CountedGroup::showLeft(engine::Image* bar, const Count& count, int total) {
    if (!bar || !count.group || total <= 0)
        return;
    // Ten items left set a total of 9 and fill 8/9; two or fewer show 0.
    bar->setFillAmount(
        std::max(static_cast<float>(count.left - 2) / static_cast<float>(total), 0.f));
}

}  // namespace game
