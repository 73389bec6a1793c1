#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class SceneManager;
class SceneObject;
class Canvas;
class Image;
class TextLabel;
class Button;
class HoldButton;
class Slider;
class Component;
class DragHandler;

// Where every visible screen element is this frame, in screen pixels and in draw order (canvases
// by sort order, then each canvas's objects depth first): the drawing and the hit testing read
// the same list, so a finger lands on what the player sees on top.
class UiLayout {
  public:
    struct Element {
        SceneObject* object = nullptr;
        UiRect rect;  // screen pixels
        Color tint;   // greyed look of a control that cannot be pressed, for its whole subtree
        Image* image = nullptr;
        TextLabel* label = nullptr;
    };
    struct Hit {
        SceneObject* object = nullptr;  // the element under the finger
        Button* button = nullptr;       // the control it belongs to, if any
        HoldButton* hold = nullptr;
        Slider* slider = nullptr;
        Component* dragOwner = nullptr;  // the component that is `dragger`
        DragHandler* dragger = nullptr;
        UiRect controlRect;
        explicit operator bool() const { return object != nullptr; }
    };

    void build(const SceneManager& scenes, glm::vec2 screenSize);
    const std::vector<Element>& elements() const { return elements_; }
    float scale() const { return scale_; }
    glm::vec2 screenSize() const { return screen_; }

    // The topmost element that catches touches at a screen point. A control that cannot be
    // pressed still catches the touch: what lies below it does not get it.
    Hit hitTest(glm::vec2 point) const;
    // The screen rectangle of an object laid out this frame (null when it was not).
    const UiRect* rectOf(const SceneObject& object) const;
    // What a finger on the middle of a control would touch instead of it: a dialog, an advert
    // or an overlay drawn over it. Null when the control takes the touch or was not laid out.
    SceneObject* coverOf(const SceneObject& control) const;

  private:
    void walk(SceneObject& object, const UiRect& parentRef, Color tint);

    std::vector<Element> elements_;
    float scale_ = 1.f;
    glm::vec2 screen_{0.f};
};

}  // namespace engine
