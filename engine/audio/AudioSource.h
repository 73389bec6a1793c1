#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

// Something in the scene that makes sound: its clip (music, a machine's hum) and any one-shots
// played on top of it.
//
// What the player hears follows three switches, and none of them forgets what is playing:
// - muted: the source plays on silently (its clip keeps its place in time);
// - disabled, or its object inactive: the source holds where it is and carries on from there
//   when enabled again, so a paused game resumes its music mid-phrase. play() on a disabled
//   source starts it from the beginning once it is enabled; a one-shot asked of a disabled
//   source is dropped, since a click belongs to the moment it was asked for;
// - no enabled listener in the loaded scenes: everything plays on silently (AudioListener).
//
// Time runs in real seconds, not game time, so a jingle finishes while play is frozen.
class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip;  // what play() plays; changing it leaves a playing clip alone
    float volume = 1.f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    // Starts `clip` from its beginning (again, if it was playing); nothing when there is none.
    void play();
    // Plays `oneShot` once on top of whatever this source plays; volume and mute apply to it.
    void playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.f);
    // Stops the clip and every one-shot.
    void stop();

    // The clip or a one-shot is under way (also while muted, disabled or unheard).
    bool isPlaying() const;
    // The clip that play() started and that is still under way; null when none.
    const AudioClip* playingClip() const;
    double time() const;  // seconds into the playing clip
    std::size_t oneShotsPlaying() const { return oneShots_.size(); }

    void awake() override;
    static void describe(ClassBuilder<AudioSource>& c);

    // The audio system's side.
    struct Voice {
        std::uint64_t serial = 0;  // tells this voice from earlier ones of the same source
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;
        float volumeScale = 1.f;
    };
    const std::optional<Voice>& clipVoice() const { return clipVoice_; }
    const std::vector<Voice>& oneShotVoices() const { return oneShots_; }
    // Moves every voice on by real seconds; a clip that has played out ends, a looped one wraps.
    void advance(double seconds);

  private:
    void registerWithAudio();
    Voice newVoice(std::shared_ptr<const AudioClip> c, float volumeScale);

    std::optional<Voice> clipVoice_;
    std::vector<Voice> oneShots_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace engine
