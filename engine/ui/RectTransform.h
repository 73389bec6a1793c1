#pragma once

#include <glm/glm.hpp>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

// A screen rectangle in reference pixels (1280 x 720), placed in its parent's rectangle.
// Screen convention: x to the right, y downwards, (0, 0) the parent's top-left corner.
// The anchors are fractions of the parent rectangle: equal anchors pin a point, different anchors
// stretch. `anchoredPosition` moves the pivot from the anchor point; `sizeDelta` is the size
// (added to the stretch between the anchors when they differ).
class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.f, 0.f};
    glm::vec2 sizeDelta{100.f, 100.f};

    static void describe(ClassBuilder<RectTransform>& c);
};

struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    glm::vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool operator==(const UiRect&) const = default;
};

// Where a rectangle lands in its parent; the object's scale shrinks or grows it about the pivot.
UiRect placeRect(const RectTransform& rect, const UiRect& parent, glm::vec2 scale);

}  // namespace engine
