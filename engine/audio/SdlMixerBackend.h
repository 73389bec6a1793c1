#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// The sound device, through SDL2_mixer: every voice is one mixer channel of its own, so a voice
// keeps its channel until the audio system stops it. Clips are converted once to the device's
// format (44.1 kHz, 16-bit stereo) and shared by all voices that play them.
class SdlMixerBackend : public AudioBackend {
  public:
    // Null, with `error` saying why, when no device opens (no sound card, no driver).
    static std::unique_ptr<SdlMixerBackend> open(std::string& error);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    std::string_view name() const override { return "sound device"; }
    Voice start(std::shared_ptr<const AudioClip> clip, double offset, bool loop,
                float gain) override;
    void stop(Voice voice) override;
    void setGain(Voice voice, float gain) override;
    void setPaused(Voice voice, bool paused) override;

    // Whether the mixer still plays this voice (a played-out one has stopped by itself).
    bool mixerPlaying(Voice voice) const;

  private:
    SdlMixerBackend() = default;

    struct Pcm {
        std::weak_ptr<const AudioClip> clip;
        std::vector<std::int16_t> samples;
    };
    struct Playing {
        int channel = -1;
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<Pcm> pcm;
        Mix_Chunk* chunk = nullptr;
    };

    std::shared_ptr<Pcm> pcmFor(const std::shared_ptr<const AudioClip>& clip);
    int claimChannel();

    std::map<const AudioClip*, std::shared_ptr<Pcm>> pcm_;
    std::map<Voice, Playing> playing_;
    std::vector<bool> channelBusy_;
    Voice next_ = 1;
};

}  // namespace engine
