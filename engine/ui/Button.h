#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/CallList.h"
#include "engine/reflect/Registry.h"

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

    static void describe(ClassBuilder<Button>& c);

private:
    static inline Ref<SceneObject> selected_;
};

}  // namespace engine
