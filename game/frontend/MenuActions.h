#pragma once

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/core/SoundManager.h"

namespace game {

// Whether a scene object that the scene may have left unset is shown.
inline bool isShown(const engine::Ref<engine::SceneObject>& object) {
    const engine::SceneObject* o = object.get();
    return o && o->activeSelf();
}

// A label's text, where the scene has the label.
inline void setText(engine::TextLabel* label, const std::string& text) {
    if (label)
        label->text = text;
}

}  // namespace game
