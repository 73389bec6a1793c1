/*
 * Stands in for a device by recording voices in a map. Voices do not run out on their own: each
 * stays, at the offset it was started with, until stop() removes it. Calls for an unknown voice do
 * nothing.
 */
#include "engine/audio/NullAudioBackend.h"

namespace engine {

AudioBackend::Voice NullAudioBackend::start(std::shared_ptr<const AudioClip> clip, double offset,
                                            bool loop, float gain) {
    // Numbering starts at 1, as 0 means no voice.
    const Voice v = next_++;
    voices_[v] = VoiceState{std::move(clip), offset, loop, gain, false};
    return v;
}

void NullAudioBackend::stop(Voice voice) {
    voices_.erase(voice);
}

void NullAudioBackend::setGain(Voice voice, float gain) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.gain = gain;
}

void NullAudioBackend::setPaused(Voice voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.paused = paused;
}

const NullAudioBackend::VoiceState* NullAudioBackend::voice(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

std::size_t NullAudioBackend::heardCount(const AudioClip* clip) const {
    std::size_t count = 0;
    for (const auto& [id, v] : voices_) {
        // A null clip counts every audible voice.
        if (v.heard() && (!clip || v.clip.get() == clip))
            ++count;
    }
    return count;
}

}  // namespace engine
