#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

// The one sound component of a run. It owns the music, effects and level-end sources and the
// button click, lives across scene loads, and every screen and machine plays through it. The
// first manager created keeps the role; a scene loaded again brings a copy that removes itself.
class SoundManager : public engine::Component {
  public:
    static inline engine::Ref<SoundManager> Instance;

    engine::Ref<engine::AudioSource> musicSource;
    engine::Ref<engine::AudioSource> soundSource;  // one-shots, clicks and a machine's loop
    engine::Ref<engine::AudioSource> levelEndSound;
    std::shared_ptr<engine::AudioClip> btnClick;

    void awake() override;

    void PlayOneShot(std::shared_ptr<engine::AudioClip> clip);
    void PlayBtnClickSound();
    void PlayLoop(std::shared_ptr<engine::AudioClip> clip);
    void StopLoop();
    void PlayMusic(std::shared_ptr<engine::AudioClip> clip);
    void StopMusic();
    void PlayLevelEndSound(std::shared_ptr<engine::AudioClip> clip);
    void StopLevelEndSound();
    void PlayAllAudio();
    void StopAllAudio();
    void EnableAudioListener(bool enabled);

    // The sources found by the last PlayAllAudio or StopAllAudio.
    const std::vector<engine::Ref<engine::AudioSource>>& audioSourcesFound() const {
        return allAudioSources;
    }

    static void describe(engine::ClassBuilder<SoundManager>& c);
    static void ResetForNewRun();
    // The button click of the run's manager, if there is one yet: every button sounds through it.
    static void Click();

  private:
    // Scenes and buttons name clips by asset path ("sounds/drill").
    void PlayOneShotNamed(std::string clip);
    void PlayLoopNamed(std::string clip);
    void PlayMusicNamed(std::string clip);
    void PlayLevelEndSoundNamed(std::string clip);
    std::shared_ptr<engine::AudioClip> clipNamed(const std::string& path) const;

    void setAllMuted(bool muted);
    // The source behind a field; a missing one is a set-up error of the scene, said once.
    engine::AudioSource* source(const engine::Ref<engine::AudioSource>& ref, const char* field);

    std::vector<engine::Ref<engine::AudioSource>> allAudioSources;
    std::vector<std::string> reportedMissing_;
};

}  // namespace game
