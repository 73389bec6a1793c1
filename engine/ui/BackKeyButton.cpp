#include "engine/ui/BackKeyButton.h"

#include "engine/input/Input.h"
#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace engine {

void BackKeyButton::describe(ClassBuilder<BackKeyButton>& c) {
    c.doc("The back key presses this object's Button while a finger could press it.");
}

void BackKeyButton::update() {
    Input& input = Input::current();
    if (!input.backPressed() || !reachable())
        return;
    input.useBack();
    object().getComponent<Button>()->click();
}

// Laid out the way the screen is drawn, at the reference size: a rare key press, so the layout
// is built only then.
bool BackKeyButton::reachable() const {
    const Button* button = object().getComponent<Button>();
    if (!button || !button->interactable || !button->isActiveAndEnabled())
        return false;
    UiLayout layout;
    layout.build(Engine::current().scenes(), {Canvas::kReferenceWidth, Canvas::kReferenceHeight});
    return layout.rectOf(object()) && !layout.coverOf(object());
}

}  // namespace engine
