#pragma once

#include "engine/scene/SceneObject.h"
#include "game/core/SoundManager.h"

namespace game {

// Whether a scene object that the scene may have left unset is shown.
inline bool isShown(const engine::Ref<engine::SceneObject>& object) {
    const engine::SceneObject* o = object.get();
    return o && o->activeSelf();
}

}  // namespace game
