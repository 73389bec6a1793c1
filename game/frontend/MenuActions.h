#pragma once

#include "engine/scene/SceneObject.h"
#include "game/core/SoundManager.h"

namespace game {

// The small moves every menu screen makes: a button click through the run's sound manager, and
// showing or hiding a scene object that the scene may have left unset.
inline void playClick() {
    if (SoundManager* sound = SoundManager::Instance.get())
        sound->PlayBtnClickSound();
}

inline void setShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.get())
        o->setActive(shown);
}

inline bool isShown(const engine::Ref<engine::SceneObject>& object) {
    const engine::SceneObject* o = object.get();
    return o && o->activeSelf();
}

}  // namespace game
