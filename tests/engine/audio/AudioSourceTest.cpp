/*
 * Plays clips through one source over simulated frames and checks the result from two sides. The
 * source reports its own state, such as whether it plays and how far it has got, while the silent
 * back end reports the voices it was given with their gain and pause flag. Tests change fields or
 * call the source, advance the run by frames or seconds, then compare. Where a change must reach
 * the back end, a frame runs before the voices are looked at. The last test swaps the order of
 * setup and loads its scene before sound is installed.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "tests/support/GameTest.h"

namespace {

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;

// Mono, at a constant non-zero level. The cast drops any part frame, so at 44100 frames a second
// 0.5 s gives 22050 frames.
std::shared_ptr<AudioClip> clipOf(double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
    return std::make_shared<AudioClip>(1, std::vector<float>(frames, 0.25f));
}

// A run with silent sound, one listener and one source on its own object.
class AudioSourceTest : public testing_support::GameTest {
  protected:
    // Sound is installed before the two objects are made, the reverse of SoundSetUpLate below. The
    // reference member has to be bound here in the initialiser list, and the cast leaves backend_
    // null if any other kind of back end was installed.
    AudioSourceTest() : audio_(engine::installAudio(engine(), true)) {
        backend_ = dynamic_cast<engine::NullAudioBackend*>(&audio_.backend());
        listener_ = engine().scenes().createObject("Ears").addComponent<AudioListener>();
        speaker_ = &engine().scenes().createObject("Speaker");
        source_ = speaker_->addComponent<AudioSource>();
    }

    engine::AudioSystem& audio() { return audio_; }
    engine::NullAudioBackend& backend() { return *backend_; }
    AudioSource& source() { return *source_; }
    engine::SceneObject& speaker() { return *speaker_; }
    AudioListener& listener() { return *listener_; }

    // The one voice the back end has, if it has exactly one.
    const engine::NullAudioBackend::VoiceState* onlyVoice() {
        // With the count known to be one, the first handle that yields a state is the right one.
        // The search starts at 1 because 0 is what a back end returns when no voice was started;
        // handles up to 999 are tried.
        if (backend().voiceCount() != 1)
            return nullptr;
        for (engine::AudioBackend::Voice v = 1; v < 1000; ++v) {
            if (auto* state = backend().voice(v))
                return state;
        }
        return nullptr;
    }

  private:
    engine::AudioSystem& audio_;
    engine::NullAudioBackend* backend_ = nullptr;
    // The scene's objects own these components, so a test that destroys an object must not use its
    // pointer afterwards.
    AudioListener* listener_ = nullptr;
    engine::SceneObject* speaker_ = nullptr;
    AudioSource* source_ = nullptr;
};

TEST_F(AudioSourceTest, HeadlessRunsGetTheSilentBackEnd) {
    ASSERT_NE(dynamic_cast<engine::NullAudioBackend*>(&audio().backend()), nullptr);
    // A second install on the same engine must hand back the system already there, not replace it:
    // audio_ is a reference and would dangle.
    EXPECT_EQ(&engine::installAudio(engine(), true), &audio());
}

TEST_F(AudioSourceTest, AClipPlaysOutInRealTimeUnlessItLoops) {
    source().clip = clipOf(0.5);
    source().play();
    runFrames(1);
    ASSERT_NE(onlyVoice(), nullptr);
    EXPECT_TRUE(onlyVoice()->heard());
    // Frozen play does not hold sound back: a jingle finishes in real seconds.
    engine().time().setTimeScale(0.0001f);
    // One frame plus 0.45 s is still short of the clip's 0.5 s; the 0.1 s after it goes past the
    // end. Scaled time would hardly have moved by then.
    runSeconds(0.45);
    EXPECT_TRUE(source().isPlaying());
    runSeconds(0.1);
    EXPECT_FALSE(source().isPlaying());
    // A clip that runs out gives its voice back without a call to stop().
    EXPECT_EQ(backend().voiceCount(), 0u);

    source().loop = true;
    source().play();
    runSeconds(1.2);
    EXPECT_TRUE(source().isPlaying());
    // 1.2 s through a 0.5 s loop is two whole passes and 0.2 s of a third, so time() is the
    // position within the clip and not the total played. The repeats all stay in one voice.
    EXPECT_NEAR(source().time(), 0.2, 0.02);
    EXPECT_EQ(backend().voiceCount(), 1u);
    source().stop();
    runFrames(1);
    EXPECT_EQ(backend().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, AMutedSourcePlaysOnSilently) {
    source().clip = clipOf(2.0);
    source().volume = 0.5f;
    source().play();
    runFrames(1);
    ASSERT_NE(onlyVoice(), nullptr);
    EXPECT_FLOAT_EQ(onlyVoice()->gain, 0.5f);
    source().mute = true;
    // Mute only takes the gain to zero. The voice stays and its time runs on, so unmuting lands
    // one second in and not back at the start.
    runSeconds(1.0);
    EXPECT_TRUE(source().isPlaying());
    EXPECT_FALSE(audio().heard(source()));
    EXPECT_EQ(onlyVoice()->gain, 0.f);
    EXPECT_NEAR(source().time(), 1.0, 0.03);
    source().mute = false;
    runFrames(1);
    EXPECT_TRUE(audio().heard(source()));
    EXPECT_FLOAT_EQ(onlyVoice()->gain, 0.5f);
}

// The game pauses by muting and disabling every source and resumes by undoing both: the
// music picks up where it was.
TEST_F(AudioSourceTest, DisablingHoldsTheSourceWhereItIsUntilEnabledAgain) {
    source().clip = clipOf(2.0);
    source().play();
    runSeconds(0.5);
    source().mute = true;
    source().setEnabled(false);
    runSeconds(3.0);
    EXPECT_TRUE(source().isPlaying());
    // The three disabled seconds add nothing to the 0.5 s already played. isPlaying() stays true
    // meanwhile, so it means "not finished or stopped", not "audible now".
    EXPECT_NEAR(source().time(), 0.5, 0.02);
    ASSERT_NE(onlyVoice(), nullptr);
    EXPECT_TRUE(onlyVoice()->paused);
    EXPECT_EQ(onlyVoice()->gain, 0.f);

    source().mute = false;
    source().setEnabled(true);
    runSeconds(0.5);
    // 0.5 s before the hold and 0.5 s after it.
    EXPECT_NEAR(source().time(), 1.0, 0.03);
    ASSERT_NE(onlyVoice(), nullptr);
    EXPECT_TRUE(onlyVoice()->heard());

    // An inactive object holds its sources just the same.
    speaker().setActive(false);
    runSeconds(1.0);
    EXPECT_NEAR(source().time(), 1.0, 0.03);
    EXPECT_FALSE(audio().heard(source()));
    speaker().setActive(true);
    // 1.0 s played and 1.5 s more passes the 2 s length, so the clip ends by itself.
    runSeconds(1.5);
    EXPECT_FALSE(source().isPlaying());
}

TEST_F(AudioSourceTest, PlayOnADisabledSourceWaitsButAOneShotIsDropped) {
    source().clip = clipOf(1.0);
    source().setEnabled(false);
    source().play();
    source().playOneShot(clipOf(0.1));
    // Two seconds would outlast both clips, so a time of exactly zero shows that the clip was held
    // from its first sample, and the one-shot is gone rather than queued.
    runSeconds(2.0);
    EXPECT_TRUE(source().isPlaying());
    EXPECT_EQ(source().oneShotsPlaying(), 0u);
    EXPECT_EQ(source().time(), 0.0);
    source().setEnabled(true);
    runSeconds(0.5);
    EXPECT_NEAR(source().time(), 0.5, 0.02);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndStopEndsBoth) {
    source().clip = clipOf(3.0);
    source().play();
    auto shot = clipOf(0.2);
    source().playOneShot(shot);
    source().playOneShot(shot, 0.5f);
    runFrames(1);
    // One voice for the clip and one for each one-shot. Sharing a clip does not merge them:
    // heardCount() finds two voices on the same pointer.
    EXPECT_EQ(backend().voiceCount(), 3u);
    EXPECT_EQ(backend().heardCount(shot.get()), 2u);
    runSeconds(0.3);
    EXPECT_EQ(source().oneShotsPlaying(), 0u);
    // The one-shots have ended after 0.3 s, and playingClip() names the main clip, not the last
    // one-shot.
    EXPECT_EQ(source().playingClip(), source().clip.get());
    EXPECT_EQ(backend().voiceCount(), 1u);

    source().playOneShot(shot);
    source().stop();
    // The source reports the stop at once; the voices are counted only after the next frame.
    EXPECT_FALSE(source().isPlaying());
    runFrames(1);
    EXPECT_EQ(backend().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, ChangingTheClipLeavesThePlayingOneUntilPlay) {
    auto first = clipOf(2.0);
    auto second = clipOf(2.0);
    source().clip = first;
    source().play();
    // play() settles which clip is sounding. Assigning the field afterwards changes only what the
    // next play() will use.
    source().clip = second;
    runFrames(1);
    EXPECT_EQ(source().playingClip(), first.get());
    source().play();
    runFrames(1);
    EXPECT_EQ(source().playingClip(), second.get());
    // The second play() replaced the voice of the first clip instead of adding one beside it.
    ASSERT_NE(onlyVoice(), nullptr);
    EXPECT_EQ(onlyVoice()->clip.get(), second.get());
    source().clip.reset();
    source().play();  // nothing to play: the source falls quiet
    EXPECT_FALSE(source().isPlaying());
}

TEST_F(AudioSourceTest, WithoutAnEnabledListenerNothingIsHeardButEverythingPlaysOn) {
    source().clip = clipOf(4.0);
    source().play();
    runSeconds(1.0);
    listener().setEnabled(false);
    runSeconds(1.0);
    EXPECT_FALSE(audio().listening());
    EXPECT_EQ(backend().heardCount(), 0u);
    EXPECT_TRUE(source().isPlaying());
    // The second without a listener still counts towards the source's time.
    EXPECT_NEAR(source().time(), 2.0, 0.03);
    listener().setEnabled(true);
    runFrames(1);
    EXPECT_EQ(backend().heardCount(), 1u);
    EXPECT_EQ(backend().voiceCount(), 1u);  // the same voice carries on; nothing restarted

    // From here on listener() points at a destroyed component, so only the source and the back end
    // are read.
    engine().scenes().destroy(listener().object());
    runFrames(1);
    EXPECT_EQ(backend().heardCount(), 0u);
    EXPECT_TRUE(source().isPlaying());
}

TEST_F(AudioSourceTest, ADestroyedSourceFallsSilentAtTheEndOfTheFrame) {
    source().clip = clipOf(4.0);
    // Looping rules out the clip's own end as the reason for the silence checked below.
    source().loop = true;
    source().play();
    runFrames(1);
    ASSERT_EQ(backend().voiceCount(), 1u);
    engine().scenes().destroy(speaker());
    runFrames(1);
    EXPECT_EQ(backend().voiceCount(), 0u);
}

// Sources and listeners that woke before sound was set up are picked up when it is.
class SoundSetUpLate : public testing_support::GameTest {};

TEST_F(SoundSetUpLate, SourcesFromSceneFilesPlayOnAwakeAndAreHeardOnceAudioIsInstalled) {
    writeAsset("clips/hum.json",
               R"({ "length": 1, "layers": [ { "wave": "saw", "frequency": 55 } ] })");
    loadScene("Radio", R"({ "objects": [
        { "name": "Camera", "components": [ { "type": "AudioListener" } ] },
        { "name": "Radio", "components": [ { "type": "AudioSource", "clip": "clips/hum",
          "volume": 0.3, "loop": true, "playOnAwake": true } ] } ] })");
    auto& radio = component<AudioSource>("Radio");
    // The source already counts as playing although no audio system exists yet; installing one
    // later has to find it and give it a voice.
    EXPECT_TRUE(radio.isPlaying());
    EXPECT_TRUE(radio.loop);
    EXPECT_FLOAT_EQ(radio.volume, 0.3f);
    ASSERT_TRUE(radio.clip);
    // The asset path is the name used in the scene, without the .json ending of the file.
    EXPECT_EQ(radio.clip->assetPath(), "clips/hum");

    auto& audio = engine::installAudio(engine(), true);
    runFrames(1);
    EXPECT_TRUE(audio.heard(radio));
    auto& backend = dynamic_cast<engine::NullAudioBackend&>(audio.backend());
    EXPECT_EQ(backend.heardCount(radio.clip.get()), 1u);

    // Leaving the scene silences it.
    loadScene("Empty", R"({ "objects": [] })");
    runFrames(1);
    EXPECT_EQ(backend.voiceCount(), 0u);
}

}  // namespace
