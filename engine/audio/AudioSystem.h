#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Object.h"
#include "engine/platform/Engine.h"

namespace engine {

class AudioSource;
class AudioListener;

// Keeps the back end in step with the scene's sources: each frame it moves every playing voice
// on by the frame's real time, then tells the back end what starts, stops, how loud each voice is
// (volume, mute, listeners) and which are held (disabled sources). It is also the engine service
// that sources and listeners register with when they wake.
class AudioSystem : public EngineSystem {
  public:
    AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }

    void track(AudioSource& source);
    void track(AudioListener& listener);

    // An enabled listener is active in the loaded scenes.
    bool listening() const;
    // The player hears `source` now: it plays, it is enabled and unmuted, and someone listens.
    bool heard(const AudioSource& source) const;

    void beginFrame() override;
    void endFrame() override;
    // What endFrame does: the back end is told about everything changed since.
    void sync();

  private:
    struct Sent {
        std::uint64_t serial = 0;
        AudioBackend::Voice voice = 0;
        bool loop = false;
        float gain = 0.f;
        bool paused = false;
    };
    struct Tracked {
        Ref<AudioSource> source;
        std::vector<Sent> sent;
    };

    void syncSource(Tracked& tracked, bool listening);
    float gainOf(const AudioSource& source, float volumeScale, bool listening) const;
    void stopAll(Tracked& tracked);

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Tracked> sources_;
    std::vector<Ref<AudioListener>> listeners_;
};

// Sets up sound for a run: the clip loader, the audio system and its service. Headless runs get
// the silent back end; otherwise the sound device is opened, and when there is none the game
// says so in one log line and plays on silently. Calling it again returns the installed system.
AudioSystem& installAudio(Engine& engine, bool headless);

}  // namespace engine
