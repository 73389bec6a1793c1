/*
 * Drives the sound manager through scene loads, music, loops, one-shots and the level-end jingle,
 * and checks what would be heard. Two views are compared: the audio sources tell what is playing
 * or muted, and the null backend's voices tell what is actually audible. The manager outlives
 * scene loads and is reached through SoundManager::Instance, so a test has to load a scene that
 * holds one before it calls manager() or the source accessors. The fixture installs audio in its
 * constructor, ahead of those loads.
 */
#include "game/core/SoundManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "tests/support/GameTest.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using game::SoundManager;

// The menu and the level both place the sound manager, as the real scenes do; the level also
// has a machine with its own source and a camera that listens.
constexpr const char* kMenu = R"({ "objects": [
    { "name": "Menu" },
    { "prefab": "prefabs/core/sound_manager" } ] })";
// The machine starts switched off, so its source turns up in searches that include inactive
// objects but adds no voice to the backend's counts.
constexpr const char* kLevel = R"({ "objects": [
    { "name": "Camera", "components": [ { "type": "AudioListener" } ] },
    { "name": "Excavator", "active": false, "components": [
        { "type": "AudioSource", "clip": "sounds/engine_hum", "loop": true } ] },
    { "prefab": "prefabs/core/sound_manager" } ] })";

// Counts lines, not occurrences: a line holding the text twice adds one. The log also holds what
// came before, so tests clear it ahead of the calls they want to count.
std::size_t linesMentioning(const std::string& text) {
    std::size_t count = 0;
    for (const auto& line : engine::Log::lines()) {
        if (line.text.find(text) != std::string::npos)
            ++count;
    }
    return count;
}

class SoundManagerTest : public testing_support::GameTest {
  protected:
    SoundManagerTest() : audio_(engine::installAudio(engine(), true)) {
        writeAsset("scenes/MainMenu.json", kMenu);
        writeAsset("scenes/Gameplay.json", kLevel);
    }

    // Requests the load and gives it a frame to take effect, unlike loadSceneNow, after which the
    // tests use the new scene at once.
    void switchTo(const char* scene) {
        engine().scenes().loadScene(scene);
        runFrames(1);
    }

    // Repeated loads of one name are expected to give the same object, since tests compare these
    // pointers with what a source or voice plays. A failed load is recorded as a test failure and
    // returns null.
    std::shared_ptr<AudioClip> clip(const char* name) {
        std::string error;
        auto c = engine().assets().load<AudioClip>(std::string("sounds/") + name, error);
        EXPECT_TRUE(c) << error;
        return c;
    }

    SoundManager& manager() { return *SoundManager::Instance; }
    AudioSource& music() { return *manager().musicSource; }
    AudioSource& effects() { return *manager().soundSource; }
    AudioSource& levelEnd() { return *manager().levelEndSound; }
    engine::AudioSystem& audio() { return audio_; }
    // The cast is to a reference, so a backend of another type throws std::bad_cast here instead
    // of giving misleading counts.
    engine::NullAudioBackend& backend() {
        return dynamic_cast<engine::NullAudioBackend&>(audio_.backend());
    }

  private:
    engine::AudioSystem& audio_;
};

TEST_F(SoundManagerTest, TheFirstManagerKeepsTheRoleAndADuplicateGoesAtOnce) {
    ASSERT_TRUE(engine().scenes().loadSceneNow("MainMenu"));
    SoundManager* first = SoundManager::Instance.get();
    ASSERT_NE(first, nullptr);
    manager().PlayMusic(clip("menu_music"));
    runSeconds(1.0);

    // Loading the menu again brings a second copy: it is gone in the same frame, with its
    // sources, and the music plays on undisturbed.
    ASSERT_TRUE(engine().scenes().loadSceneNow("MainMenu"));
    EXPECT_EQ(SoundManager::Instance.get(), first);
    EXPECT_EQ(engine().scenes().findAll<SoundManager>(true).size(), 1u);
    runFrames(1);
    // Three sources are the manager's music, effects and level-end ones. Had the duplicate left
    // its own behind, there would be six.
    EXPECT_EQ(engine().scenes().findAll<AudioSource>(true).size(), 3u);
    EXPECT_EQ(engine().scenes().findAll<engine::AudioListener>(true).size(), 1u);
    EXPECT_EQ(&first->object(), engine().scenes().find("Sound Manager"));
    EXPECT_TRUE(music().isPlaying());
    EXPECT_NEAR(music().time(), 1.0, 0.05);
    EXPECT_EQ(backend().voiceCount(), 1u);
}

TEST_F(SoundManagerTest, ReturningToTheMenuUnmutesTheMusicThatTheJingleMuted) {
    ASSERT_TRUE(engine().scenes().loadSceneNow("MainMenu"));
    SoundManager* first = SoundManager::Instance.get();
    manager().PlayMusic(clip("menu_music"));
    switchTo("Gameplay");
    manager().PlayMusic(clip("level_music"));
    runSeconds(1.0);
    manager().PlayLevelEndSound(clip("success"));
    runFrames(1);
    EXPECT_TRUE(music().mute);

    switchTo("MainMenu");
    ASSERT_EQ(SoundManager::Instance.get(), first);
    EXPECT_EQ(engine().scenes().findAll<SoundManager>(true).size(), 1u);
    manager().PlayMusic(clip("menu_music"));
    runFrames(1);
    // The mute flag sits on a source that outlives the scene, so if nothing cleared it the menu
    // music would play on unheard.
    EXPECT_FALSE(music().mute);
    EXPECT_EQ(music().playingClip(), clip("menu_music").get());
    EXPECT_TRUE(audio().heard(music()));
    EXPECT_EQ(backend().heardCount(clip("menu_music").get()), 1u);
    EXPECT_EQ(backend().heardCount(clip("level_music").get()), 0u);
}

TEST_F(SoundManagerTest, TheLevelEndJingleSilencesTheMusicWhileItPlaysOn) {
    ASSERT_TRUE(engine().scenes().loadSceneNow("Gameplay"));
    auto song = clip("level_music");
    auto jingle = clip("success");
    manager().PlayMusic(song);
    runSeconds(0.5);
    manager().PlayLevelEndSound(jingle);
    engine().time().setTimeScale(0.0001f);  // the level manager freezes play as it wins
    runFrames(1);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_FALSE(audio().heard(music()));
    EXPECT_EQ(backend().heardCount(song.get()), 0u);
    EXPECT_EQ(backend().heardCount(jingle.get()), 1u);

    // The time scale is still 0.0001, so the jingle can end within its own length only if audio
    // does not follow the scale.
    runSeconds(jingle->length());
    EXPECT_FALSE(levelEnd().isPlaying());
    EXPECT_TRUE(music().isPlaying());
    // The jingle has already ended by itself; stopping it must still release the clip from the
    // source.
    manager().StopLevelEndSound();
    EXPECT_EQ(levelEnd().clip, nullptr);
}

TEST_F(SoundManagerTest, AfterStopLoopTheClickIsHeardAndTheLoopStaysOff) {
    ASSERT_TRUE(engine().scenes().loadSceneNow("Gameplay"));
    auto drill = clip("drill");
    manager().PlayLoop(drill);
    runSeconds(2.0);
    EXPECT_EQ(effects().playingClip(), drill.get());  // the effects source repeats its clip

    manager().StopLoop();
    manager().PlayBtnClickSound();
    runFrames(1);
    // The click sounds through the effects source without becoming its clip. Both clip checks
    // therefore stay null, and the backend is what shows that it is heard.
    EXPECT_EQ(effects().clip, nullptr);
    EXPECT_EQ(effects().playingClip(), nullptr);
    EXPECT_EQ(backend().heardCount(manager().btnClick.get()), 1u);
    EXPECT_EQ(backend().heardCount(drill.get()), 0u);
    // Long enough for the click to run out. Nothing may be left playing then, which shows that the
    // loop does not resume after it.
    runSeconds(0.5);
    EXPECT_FALSE(effects().isPlaying());

    manager().PlayLoop(drill);
    runFrames(1);
    EXPECT_EQ(backend().heardCount(drill.get()), 1u);
}

TEST_F(SoundManagerTest, ListenersOffSilenceEverythingWithoutStoppingIt) {
    ASSERT_TRUE(engine().scenes().loadSceneNow("Gameplay"));
    manager().PlayMusic(clip("level_music"));
    manager().PlayLoop(clip("hydraulic"));
    runSeconds(1.0);
    ASSERT_EQ(backend().heardCount(), 2u);

    manager().EnableAudioListener(false);
    runSeconds(2.0);
    EXPECT_EQ(backend().heardCount(), 0u);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_TRUE(effects().isPlaying());
    // The search includes inactive objects and covers the camera's listener as well as the one
    // that comes with the manager's prefab.
    for (auto* l : engine().scenes().findAll<engine::AudioListener>(true)) {
        EXPECT_FALSE(l->enabled());
    }

    manager().EnableAudioListener(true);
    runFrames(1);
    EXPECT_EQ(backend().heardCount(), 2u);
    EXPECT_EQ(backend().voiceCount(), 2u);   // the same voices: nothing started over
    // One second before the switch-off plus two silent ones make 3.0; a restarted or paused track
    // would read about 0 or 1.
    EXPECT_NEAR(music().time(), 3.0, 0.05);  // and they kept their place in time
}

TEST_F(SoundManagerTest, StopAllAndPlayAllAudioMuteAndUnmuteEverySource) {
    ASSERT_TRUE(engine().scenes().loadSceneNow("Gameplay"));
    manager().StopAllAudio();
    ASSERT_EQ(manager().audioSourcesFound().size(), 4u);  // the manager's three and the machine's
    for (auto* s : engine().scenes().findAll<AudioSource>(true))
        EXPECT_TRUE(s->mute);
    manager().PlayAllAudio();
    for (auto* s : engine().scenes().findAll<AudioSource>(true))
        EXPECT_FALSE(s->mute);
    // Still four and not eight: a second call over all sources must not add them to the list
    // again.
    EXPECT_EQ(manager().audioSourcesFound().size(), 4u);
}

// Buttons and scene calls name the operations and their clips.
TEST_F(SoundManagerTest, OperationsCanBeCalledByNameWithClipPaths) {
    ASSERT_TRUE(engine().scenes().loadSceneNow("Gameplay"));
    const auto* info = engine::Registry::global().find<SoundManager>();
    ASSERT_NE(info, nullptr);
    // The argument is an asset path and not a clip, so the named call has to load it. The pointer
    // check below shows that it is the same asset as a direct load gives.
    info->method("PlayMusic")->call(manager(), std::string("sounds/menu_music"));
    info->method("PlayOneShot")->call(manager(), std::string("sounds/dig"));
    info->method("EnableAudioListener")->call(manager(), false);
    EXPECT_EQ(music().playingClip(), clip("menu_music").get());
    EXPECT_EQ(effects().oneShotsPlaying(), 1u);
    EXPECT_FALSE(audio().listening());

    engine::Log::clear();
    info->method("PlayLoop")->call(manager(), std::string("sounds/no_such_sound"));
    EXPECT_EQ(linesMentioning("no_such_sound"), 1u);
    // The one-shot started above may still be sounding, which can keep isPlaying true. The failure
    // to rule out is a source that plays with a clip set.
    EXPECT_FALSE(effects().isPlaying() && effects().playingClip());
}

TEST_F(SoundManagerTest, AManagerWithoutItsSourcesSaysSoOnceAndDoesNothing) {
    loadScene("Bare", R"({ "objects": [ { "name": "Sound", "components": [
        { "type": "SoundManager" } ] } ] })");
    engine::Log::clear();
    manager().PlayMusic(clip("menu_music"));
    manager().StopMusic();
    manager().PlayBtnClickSound();
    // PlayMusic and StopMusic both need the music source, yet the message may appear once, not per
    // call.
    EXPECT_EQ(linesMentioning("SoundManager: musicSource is not set in the scene"), 1u);
    EXPECT_EQ(linesMentioning("SoundManager: soundSource is not set in the scene"), 1u);
}

class KeptAcrossLoads : public testing_support::GameTest {};

// The manager's awake moves its root out of the new scene's list (to the objects kept across
// loads); the root after it must still wake.
TEST_F(KeptAcrossLoads, ObjectsAfterTheManagerInTheSceneFileStillWake) {
    // This fixture, unlike SoundManagerTest, does not install audio itself, so it has to happen
    // before the scene with its playOnAwake source loads.
    engine::installAudio(engine(), true);
    loadScene("First", R"({ "objects": [
        { "prefab": "prefabs/core/sound_manager" },
        { "name": "Radio", "components": [ { "type": "AudioSource", "clip": "sounds/rain",
          "loop": true, "playOnAwake": true } ] } ] })");
    // Playing on awake makes the wake visible: a root that was skipped would leave its source
    // silent.
    EXPECT_TRUE(component<engine::AudioSource>("Radio").isPlaying());
}
}  // namespace
