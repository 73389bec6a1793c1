#pragma once

#include "engine/scene/SceneObject.h"
#include "game/core/SoundManager.h"

namespace game {

// The small moves every menu screen makes: a button click through the run's sound manager, and
// asking whether a scene object the scene may have left unset is shown.
inline void playClick() {
    if (SoundManager* sound = SoundManager::Instance.get())
        sound->PlayBtnClickSound();
}

inline bool isShown(const engine::Ref<engine::SceneObject>& object) {
    const engine::SceneObject* o = object.get();
    return o && o->activeSelf();
}

}  // namespace game
