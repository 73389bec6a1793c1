#pragma once

#include <map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// No sound at all: the headless player, tests, and machines without a sound card. It keeps
// every voice it is given, so a test can ask what the player would be hearing.
class NullAudioBackend : public AudioBackend {
  public:
    struct VoiceState {
        std::shared_ptr<const AudioClip> clip;
        double offset = 0.0;
        bool loop = false;
        float gain = 1.f;
        bool paused = false;
        bool heard() const { return gain > 0.f && !paused; }
    };

    std::string_view name() const override { return "silent"; }
    Voice start(std::shared_ptr<const AudioClip> clip, double offset, bool loop,
                float gain) override;
    void stop(Voice voice) override;
    void setGain(Voice voice, float gain) override;
    void setPaused(Voice voice, bool paused) override;

    std::size_t voiceCount() const { return voices_.size(); }
    const VoiceState* voice(Voice voice) const;
    // Voices a player would hear now, optionally only those of one clip.
    std::size_t heardCount(const AudioClip* clip = nullptr) const;

  private:
    std::map<Voice, VoiceState> voices_;
    Voice next_ = 1;
};

}  // namespace engine
