#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/CallList.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/UiStyle.h"

namespace engine {

// A clickable control. Its click runs the calls wired in the scene, but only while the button is
// active in the hierarchy, enabled and interactable.
class Button : public Component {
  public:
    bool interactable = true;
    CallList onClick;

    // A press by the player (or a scenario). False when the button could not be pressed.
    bool click();

    // The control pressed last; "the selected control" of the UI.
    static SceneObject* selected();

    // The look: tints multiply the button's image while a finger is on it or when it cannot be
    // pressed.
    Color pressedTint = UiStyle::pressedTint;
    Color disabledTint = UiStyle::disabledTint;
    bool pressed() const { return pressed_; }
    void setPressed(bool pressed) { pressed_ = pressed; }

    static void describe(ClassBuilder<Button>& c);

  private:
    static inline Ref<SceneObject> selected_;
    bool pressed_ = false;
};

}  // namespace engine
