/*
 * Runs a button's onClick calls when it can be pressed, and remembers the object pressed last in
 * one static reference shared by all buttons.
 */
#include "engine/ui/Button.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool Button::click() {
    if (!interactable || !isActiveAndEnabled())
        return false;
    // A button on a switched-off canvas cannot be seen, so it cannot be pressed either.
    if (Canvas* canvas = object().getComponentInParent<Canvas>(); canvas && !canvas->enabled()) {
        return false;
    }
    // Set before the calls run, so a handler that asks for selected() already gets this button's
    // object.
    selected_ = &object();
    onClick.invoke();
    return true;
}

// A refused click leaves the earlier selection in place.
SceneObject* Button::selected() {
    return selected_.get();
}

void Button::describe(ClassBuilder<Button>& c) {
    c.doc("Clickable control; runs its onClick calls when pressed.");
    c.field("interactable", &Button::interactable, "Can be pressed (greyed out when false)");
    c.field("onClick", &Button::onClick, "Calls made when pressed");
    c.field("pressedTint", &Button::pressedTint, "Image tint while held down");
    c.field("disabledTint", &Button::disabledTint, "Image tint while not interactable");
}

}  // namespace engine
