/*
 * Computes where a rectangle lands inside its parent from anchors, pivot, offset and size.
 * UiLayout calls placeRect from parent to child in reference pixels, so each result is the parent
 * rectangle of the next level.
 */
#include "engine/ui/RectTransform.h"

namespace engine {

UiRect placeRect(const RectTransform& r, const UiRect& parent, glm::vec2 scale) {
    const glm::vec2 origin{parent.x, parent.y};
    const glm::vec2 size{parent.w, parent.h};
    const glm::vec2 a0 = origin + r.anchorMin * size;
    const glm::vec2 a1 = origin + r.anchorMax * size;
    const glm::vec2 own = (a1 - a0) + r.sizeDelta;
    // The pivot is placed with the unscaled stretch, so scaling leaves it where it is. Anchors 0
    // to 1 across a 1280 parent with sizeDelta.x -20 and pivot 0.5 give width 1260, pivot at 640
    // and left edge at 10.
    const glm::vec2 pivotAt = a0 + (a1 - a0) * r.pivot + r.anchoredPosition;
    const glm::vec2 scaled = own * scale;
    const glm::vec2 topLeft = pivotAt - scaled * r.pivot;
    return {topLeft.x, topLeft.y, scaled.x, scaled.y};
}

void RectTransform::describe(ClassBuilder<RectTransform>& c) {
    c.doc("Screen rectangle in 1280 x 720 reference pixels, y downwards.");
    c.field("anchorMin", &RectTransform::anchorMin, "Top-left anchor, fraction of the parent");
    c.field("anchorMax", &RectTransform::anchorMax, "Bottom-right anchor, fraction of the parent");
    c.field("pivot", &RectTransform::pivot, "Point of the rectangle that sits at the position");
    c.field("anchoredPosition", &RectTransform::anchoredPosition, "Pivot offset from the anchors");
    c.field("sizeDelta", &RectTransform::sizeDelta, "Size (added to the anchor stretch)");
}

}  // namespace engine
