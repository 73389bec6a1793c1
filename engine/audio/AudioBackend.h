#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// Where the sound goes: a device, or nowhere. The audio system decides what plays, how loud
// and whether it is held; a back end only carries that out, so the game behaves the same with
// a sound card, without one and in tests.
class AudioBackend {
  public:
    using Voice = std::uint32_t;  // 0: none
    virtual ~AudioBackend() = default;

    virtual std::string_view name() const = 0;
    // Starts `clip` `offset` seconds in at `gain` (so a muted voice never blips); 0 when it
    // cannot be played.
    virtual Voice start(std::shared_ptr<const AudioClip> clip, double offset, bool loop,
                        float gain) = 0;
    virtual void stop(Voice voice) = 0;
    virtual void setGain(Voice voice, float gain) = 0;  // 0..1, 0 is silent
    virtual void setPaused(Voice voice, bool paused) = 0;
};

}  // namespace engine
