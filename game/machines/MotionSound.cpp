/*
 * Starts or stops the sound manager's loop only when the held state differs from the caller's
 * flag.
 */
#include "game/machines/MotionSound.h"

#include "game/core/SoundManager.h"

namespace game {

void MotionSound::follow(bool& playing, bool held, const std::shared_ptr<engine::AudioClip>& clip) {
    if (held == playing)
        return;
    playing = held;
    SoundManager* sound = SoundManager::Instance.get();
    if (!sound)
        return;
    if (held)
        sound->PlayLoop(clip);
    else
        sound->StopLoop();
}

void MotionSound::stop(bool& playing) {
    // The null clip is never played, since a false hold can only stop the loop.
    follow(playing, false, nullptr);
}

}  // namespace game
