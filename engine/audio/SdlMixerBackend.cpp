/*
 * Plays voices through SDL_mixer, one mixer channel each. start() converts the clip to the
 * device's format, or reuses the copy made earlier, claims a channel and plays a chunk that points
 * into that copy. A channel stays claimed after its sound runs out, until stop() is called for the
 * voice. open() must succeed before anything else, and the destructor undoes its steps in reverse.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kDeviceChannels = 2;
// Two 16-bit samples, so 4 bytes for each stereo frame.
constexpr int kFrameBytes = kDeviceChannels * static_cast<int>(sizeof(std::int16_t));
constexpr int kFirstMixerChannels = 32;

int volumeOf(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // No format changes allowed: SDL converts for the device, and our clips stay as they are.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, kDeviceChannels, 1024, nullptr,
                            0) != 0) {
        error = Mix_GetError();
        // No backend object exists yet, so its destructor cannot undo the initialisation; it is
        // done here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
    Mix_AllocateChannels(kFirstMixerChannels);
    // One flag per mixer channel; the two counts must grow together, as claimChannel() does.
    backend->channelBusy_.assign(kFirstMixerChannels, false);
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    // Halted first, because the mixer reads the chunks and their samples until then.
    Mix_HaltChannel(-1);
    for (auto& [voice, p] : playing_)
        Mix_FreeChunk(p.chunk);
    playing_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<SdlMixerBackend::Pcm> SdlMixerBackend::pcmFor(
    const std::shared_ptr<const AudioClip>& clip) {
    // Clips that are gone leave their converted copy behind until the next start.
    std::erase_if(pcm_, [](const auto& entry) { return entry.second->clip.expired(); });
    // Keyed by address, so the clean-up above has to come first: a new clip may sit where a freed
    // one was and would be given the old samples.
    auto& slot = pcm_[clip.get()];
    if (!slot)
        slot = std::make_shared<Pcm>(Pcm{clip, clip->toStereoInt16()});
    return slot;
}

int SdlMixerBackend::claimChannel() {
    auto free = std::find(channelBusy_.begin(), channelBusy_.end(), false);
    if (free == channelBusy_.end()) {
        // When all are taken the count doubles, 32 to 64. If the mixer grants fewer, the sound is
        // not played and no flag changes.
        const auto more = channelBusy_.size() * 2;
        if (Mix_AllocateChannels(static_cast<int>(more)) != static_cast<int>(more))
            return -1;
        channelBusy_.resize(more, false);
        free = std::find(channelBusy_.begin(), channelBusy_.end(), false);
    }
    *free = true;
    return static_cast<int>(free - channelBusy_.begin());
}

AudioBackend::Voice SdlMixerBackend::start(std::shared_ptr<const AudioClip> clip, double offset,
                                           bool loop, float gain) {
    if (!clip || clip->frames() == 0)
        return 0;
    auto pcm = pcmFor(clip);
    const auto totalBytes = static_cast<Uint32>(pcm->samples.size() * sizeof(std::int16_t));
    // A looped chunk repeats from where it starts, so a loop always starts at its beginning.
    Uint32 skip = 0;
    if (!loop && offset > 0.0) {
        // Cut to whole frames before scaling to bytes, so playback never begins between left and
        // right: 1.5 seconds is 66150 frames, or 264600 bytes.
        skip = static_cast<Uint32>(offset * AudioClip::kSampleRate) * kFrameBytes;
        if (skip >= totalBytes)
            return 0;
    }
    const int channel = claimChannel();
    if (channel < 0)
        return 0;
    auto* bytes = reinterpret_cast<Uint8*>(pcm->samples.data());
    // The chunk borrows these bytes without copying them, so the samples must outlive it.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(bytes + skip, totalBytes - skip);
    // Set before playing, or the sound would begin at the volume the channel had last.
    Mix_Volume(channel, volumeOf(gain));
    if (!chunk || Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        if (chunk)
            Mix_FreeChunk(chunk);
        channelBusy_[channel] = false;
        return 0;
    }
    const Voice voice = next_++;
    // Holding the samples here keeps the chunk's memory alive, and holding the clip keeps its
    // converted copy from being cleared out.
    playing_[voice] = Playing{channel, std::move(clip), std::move(pcm), chunk};
    return voice;
}

void SdlMixerBackend::stop(Voice voice) {
    auto it = playing_.find(voice);
    if (it == playing_.end())
        return;
    // Halt, then free, then release the channel: the mixer must be done with the chunk before it
    // goes.
    Mix_HaltChannel(it->second.channel);
    Mix_FreeChunk(it->second.chunk);
    channelBusy_[it->second.channel] = false;
    playing_.erase(it);
}

void SdlMixerBackend::setGain(Voice voice, float gain) {
    auto it = playing_.find(voice);
    if (it == playing_.end())
        return;
    Mix_Volume(it->second.channel, volumeOf(gain));
}

void SdlMixerBackend::setPaused(Voice voice, bool paused) {
    auto it = playing_.find(voice);
    if (it == playing_.end())
        return;
    if (paused) {
        Mix_Pause(it->second.channel);
    } else {
        Mix_Resume(it->second.channel);
    }
}

bool SdlMixerBackend::mixerPlaying(Voice voice) const {
    auto it = playing_.find(voice);
    // A voice stays listed after its sound has run out, so the mixer is asked too. A paused
    // channel still counts as playing.
    return it != playing_.end() && Mix_Playing(it->second.channel) != 0;
}

}  // namespace engine
