/*
 * Keeps what a source is playing as plain data, a clip voice and a list of one-shots, each with
 * its position in seconds. play() and playOneShot() only create voices and make sure the audio
 * system tracks the source. That system then calls advance() to move them on and reads them to
 * drive the device.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Engine.h"

namespace engine {

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
    c.doc("Plays a clip and one-shots; muting or disabling it never forgets what it plays.");
    c.field("clip", &AudioSource::clip, "Sound played by Play (an asset under sounds/)");
    c.field("volume", &AudioSource::volume, "Loudness 0..1");
    c.field("loop", &AudioSource::loop, "Start the clip again when it ends");
    c.field("mute", &AudioSource::mute, "Play on silently");
    c.field("playOnAwake", &AudioSource::playOnAwake, "Play the clip when the object first wakes");
    c.method("Play", &AudioSource::play, "Play the clip from its beginning");
    c.method("Stop", &AudioSource::stop, "Stop the clip and every one-shot");
}

void AudioSource::awake() {
    registerWithAudio();
    if (playOnAwake)
        play();
}

// Called on every play as well as on waking, so a source that woke before the audio system existed
// still gets tracked; track() ignores repeats.
void AudioSource::registerWithAudio() {
    if (!Engine::exists())
        return;
    if (AudioSystem* audio = Engine::current().service<AudioSystem>())
        audio->track(*this);
}

AudioSource::Voice AudioSource::newVoice(std::shared_ptr<const AudioClip> c, float volumeScale) {
    // Each voice gets a fresh serial, so replaying the same clip counts as a new sound and
    // restarts on the device.
    return Voice{nextSerial_++, std::move(c), 0.0, volumeScale};
}

void AudioSource::play() {
    // Playing nothing still ends the previous clip. Empty clips are turned away here because
    // advance() would otherwise take a remainder by a zero length.
    if (!clip || clip->frames() == 0) {
        clipVoice_.reset();
        return;
    }
    clipVoice_ = newVoice(clip, 1.f);
    registerWithAudio();
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot || oneShot->frames() == 0 || !isActiveAndEnabled())
        return;
    // A negative scale becomes silence; the upper limit is applied in AudioSystem::gainOf().
    oneShots_.push_back(newVoice(std::move(oneShot), std::max(0.f, volumeScale)));
    registerWithAudio();
}

void AudioSource::stop() {
    clipVoice_.reset();
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    return clipVoice_.has_value() || !oneShots_.empty();
}

const AudioClip* AudioSource::playingClip() const {
    return clipVoice_ ? clipVoice_->clip.get() : nullptr;
}

double AudioSource::time() const {
    return clipVoice_ ? clipVoice_->position : 0.0;
}

void AudioSource::advance(double seconds) {
    if (clipVoice_) {
        clipVoice_->position += seconds;
        const double length = clipVoice_->clip->length();
        if (clipVoice_->position >= length) {
            if (loop) {
                // Keeps the overshoot so the loop stays in time: 2.3 seconds into a 2 second clip
                // becomes 0.3, and 5.1 becomes 1.1.
                clipVoice_->position = std::fmod(clipVoice_->position, length);
            } else {
                clipVoice_.reset();
            }
        }
    }
    for (auto& shot : oneShots_)
        shot.position += seconds;
    // One-shots end here whatever the source's loop flag says.
    std::erase_if(oneShots_, [](const Voice& v) { return v.position >= v.clip->length(); });
}

}  // namespace engine
