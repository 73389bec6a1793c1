/*
 * Plays music, effects and a level-end jingle through three audio sources set in the scene.
 * Callers reach the surviving manager through Instance, which awake fills, and pass either a
 * loaded clip or an asset path that clipNamed loads first. The play and stop methods fetch their
 * source through the source method, so an unset field is logged and the call skips that source.
 * Mute flags carry over between calls: the jingle mutes the music, and PlayMusic lifts that again.
 */
#include "game/core/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/platform/Engine.h"

namespace game {

using engine::AudioClip;
using engine::AudioSource;

void SoundManager::describe(engine::ClassBuilder<SoundManager>& c) {
    c.doc("The run's one sound manager: music, effects, the level-end jingle and the click.");
    c.field("musicSource", &SoundManager::musicSource, "Background music");
    c.field("soundSource", &SoundManager::soundSource,
            "Effects: one-shots, the button click and a working machine's loop");
    c.field("levelEndSound", &SoundManager::levelEndSound, "The win or loss jingle");
    c.field("btnClick", &SoundManager::btnClick, "The button click");
    c.method("PlayOneShot", &SoundManager::PlayOneShotNamed, "Play a clip once over the effects");
    c.method("PlayBtnClickSound", &SoundManager::PlayBtnClickSound, "Play the button click");
    c.method("PlayLoop", &SoundManager::PlayLoopNamed, "Play a clip on the effects source");
    c.method("StopLoop", &SoundManager::StopLoop, "Stop the effects source and clear its clip");
    c.method("PlayMusic", &SoundManager::PlayMusicNamed, "Unmute the music and play a clip");
    c.method("StopMusic", &SoundManager::StopMusic, "Stop the music and clear its clip");
    c.method("PlayLevelEndSound", &SoundManager::PlayLevelEndSoundNamed,
             "Mute the music and play a jingle");
    c.method("StopLevelEndSound", &SoundManager::StopLevelEndSound, "Stop the jingle");
    c.method("PlayAllAudio", &SoundManager::PlayAllAudio, "Unmute every audio source");
    c.method("StopAllAudio", &SoundManager::StopAllAudio, "Mute every audio source");
    c.method("EnableAudioListener", &SoundManager::EnableAudioListener,
             "Switch every audio listener on or off");
}

void SoundManager::Click() {
    // With Instance empty the click is dropped silently, so a button needn't check for a manager
    // first.
    if (SoundManager* manager = Instance.get())
        manager->PlayBtnClickSound();
}

void SoundManager::ResetForNewRun() {
    // Only the reference is dropped; no object is destroyed here. The next manager to awake finds
    // Instance empty and takes the role.
    Instance.reset();
}

void SoundManager::awake() {
    // The empty role is claimed before the comparison below, so the first manager passes that
    // check and a later one fails it.
    if (!Instance)
        Instance = this;
    // A scene loaded a second time brings its own manager; the first one keeps the role.
    if (Instance.get() != this) {
        // The whole scene object goes, not just this component. Returning straight after keeps the
        // copy from being marked to outlive its scene.
        engine::scenes().destroy(object());
        return;
    }
    engine::scenes().dontDestroyOnLoad(object());
}

AudioSource* SoundManager::source(const engine::Ref<AudioSource>& ref, const char* field) {
    if (AudioSource* s = ref.get())
        return s;
    // Each manager logs a field name once: the first call with musicSource unset reports it, later
    // ones just get null. Callers have to check the result before using it.
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), field) ==
        reportedMissing_.end()) {
        reportedMissing_.emplace_back(field);
        engine::Log::error(std::string("SoundManager: ") + field + " is not set in the scene");
    }
    return nullptr;
}

void SoundManager::PlayOneShot(std::shared_ptr<AudioClip> clip) {
    if (AudioSource* s = source(soundSource, "soundSource"))
        s->playOneShot(std::move(clip));
}

void SoundManager::PlayBtnClickSound() {
    PlayOneShot(btnClick);
}

void SoundManager::PlayLoop(std::shared_ptr<AudioClip> clip) {
    AudioSource* s = source(soundSource, "soundSource");
    if (!s)
        return;
    // The new clip replaces whatever clip the effects source held, so it has one loop at a time.
    // Nothing here turns looping on; that is left to the source's own settings.
    s->clip = std::move(clip);
    s->play();
}

void SoundManager::StopLoop() {
    AudioSource* s = source(soundSource, "soundSource");
    if (!s)
        return;
    s->stop();
    s->clip.reset();
}

void SoundManager::PlayMusic(std::shared_ptr<AudioClip> clip) {
    AudioSource* s = source(musicSource, "musicSource");
    if (!s)
        return;
    // Lifts a mute left by PlayLevelEndSound or StopAllAudio, which would otherwise keep the new
    // clip silent.
    s->mute = false;
    s->clip = std::move(clip);
    s->play();
}

void SoundManager::StopMusic() {
    AudioSource* s = source(musicSource, "musicSource");
    if (!s)
        return;
    s->clip.reset();
    s->stop();
}

void SoundManager::PlayLevelEndSound(std::shared_ptr<AudioClip> clip) {
    // The music is muted rather than stopped and keeps its clip. StopLevelEndSound doesn't lift
    // this mute; PlayMusic and PlayAllAudio do.
    if (AudioSource* music = source(musicSource, "musicSource"))
        music->mute = true;
    AudioSource* s = source(levelEndSound, "levelEndSound");
    if (!s)
        return;
    s->mute = false;
    s->clip = std::move(clip);
    s->play();
}

void SoundManager::StopLevelEndSound() {
    AudioSource* s = source(levelEndSound, "levelEndSound");
    if (!s)
        return;
    s->clip.reset();
    s->stop();
}

void SoundManager::setAllMuted(bool muted) {
    // Rebuilt on each call, so audioSourcesFound holds just the latest search.
    allAudioSources.clear();
    for (AudioSource* s : engine::scenes().findAll<AudioSource>(true)) {
        allAudioSources.emplace_back(s);
        s->mute = muted;
    }
    if (allAudioSources.empty())
        return;
    // The manager's own sources are set straight from their fields too, so they get the flag even
    // if the search didn't return them. Reading them with get avoids logging unset ones.
    for (const auto* ref : {&musicSource, &soundSource, &levelEndSound}) {
        if (AudioSource* s = ref->get())
            s->mute = muted;
    }
}

void SoundManager::PlayAllAudio() {
    setAllMuted(false);
}

void SoundManager::StopAllAudio() {
    // Sources are muted, not stopped, so PlayAllAudio can bring them back by clearing the flag.
    setAllMuted(true);
}

void SoundManager::EnableAudioListener(bool enabled) {
    for (auto* listener : engine::scenes().findAll<engine::AudioListener>(true)) {
        listener->setEnabled(enabled);
    }
}

std::shared_ptr<AudioClip> SoundManager::clipNamed(const std::string& path) const {
    std::string error;
    // A failed load is logged here and gives null, which the Named methods hand on as the clip.
    auto clip = engine::Engine::current().assets().load<AudioClip>(path, error);
    if (!clip)
        engine::Log::error("SoundManager: " + error);
    return clip;
}

// describe registers the Named methods under the plain names, so a scene that calls PlayOneShot
// with a path arrives here.
void SoundManager::PlayOneShotNamed(std::string clip) {
    PlayOneShot(clipNamed(clip));
}
void SoundManager::PlayLoopNamed(std::string clip) {
    PlayLoop(clipNamed(clip));
}
void SoundManager::PlayMusicNamed(std::string clip) {
    PlayMusic(clipNamed(clip));
}
void SoundManager::PlayLevelEndSoundNamed(std::string clip) {
    PlayLevelEndSound(clipNamed(clip));
}

}  // namespace game
