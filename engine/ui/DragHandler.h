#pragma once

#include <glm/glm.hpp>

#include "engine/ui/RectTransform.h"

namespace engine {

// A control that follows a finger dragged across it (a steering wheel, a dial). The component
// that implements it is found under the finger like a button; positions are screen pixels and
// `rect` is where the control lies on the screen this frame.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void beginDrag(glm::vec2 position, const UiRect& rect) = 0;
    virtual void drag(glm::vec2 position, const UiRect& rect) = 0;
    virtual void endDrag() = 0;
};

}  // namespace engine
