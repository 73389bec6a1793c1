/*
 * Registers a listener with the audio system as it wakes; without that service, waking does
 * nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Engine.h"

namespace engine {

void AudioListener::describe(ClassBuilder<AudioListener>& c) {
    c.doc("Hears the scene; with no enabled listener the game is silent.");
}

void AudioListener::awake() {
    if (AudioSystem* audio = Engine::current().service<AudioSystem>())
        audio->track(*this);
}

}  // namespace engine
