/*
 * Drives the SDL mixer back end directly, then through the audio system, and checks the fallback
 * when no device opens. SDL picks its driver from an environment variable that outlives a test, so
 * each test sets it before anything opens a device.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/EngineComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/Engine.h"

namespace {

using engine::AudioClip;

// Samples are interleaved, so a stereo clip needs two values a frame: 2 s at 44100 is 88200 frames
// and 176400 values.
std::shared_ptr<const AudioClip> clipOf(double seconds, int channels) {
    const auto frames = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
    return std::make_shared<AudioClip>(channels,
                                       std::vector<std::int16_t>(frames * channels, 1000));
}

// SDL's dummy driver is a real device as far as the mixer is concerned, without a sound card.
TEST(SdlMixerBackend, PlaysHoldsAndStopsVoicesOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto backend = engine::SdlMixerBackend::open(error);
    ASSERT_TRUE(backend) << error;

    auto music = clipOf(2.0, 2);
    auto click = clipOf(0.05, 1);
    const auto loop = backend->start(music, 0.0, true, 1.f);
    // Starts 1.5 s into a 2 s clip, which leaves half a second to play.
    const auto late = backend->start(music, 1.5, false, 0.5f);
    ASSERT_NE(loop, 0u);
    ASSERT_NE(late, 0u);
    EXPECT_EQ(backend->start(music, 5.0, false, 1.f), 0u);  // past its end: nothing to play
    // More voices than the mixer first has channels for.
    std::vector<engine::AudioBackend::Voice> clicks;
    // With the two voices above, up to 42 are wanted at once, and none may come back as 0.
    for (int i = 0; i < 40; ++i)
        clicks.push_back(backend->start(click, 0.0, false, 1.f));
    for (auto v : clicks)
        EXPECT_NE(v, 0u);

    backend->setGain(loop, 0.f);
    backend->setPaused(loop, true);
    // A paused voice at zero gain still holds its channel, so the mixer counts it as playing until
    // it is stopped.
    EXPECT_TRUE(backend->mixerPlaying(loop));
    backend->setPaused(loop, false);
    backend->stop(loop);
    EXPECT_FALSE(backend->mixerPlaying(loop));
    backend->stop(loop);  // twice is harmless
    // Clicks last 0.05 s, so some may have ended already; stopping those must do no harm either.
    for (auto v : clicks)
        backend->stop(v);
}

TEST(SdlMixerBackend, WithoutADeviceTheGamePlaysOnSilentlyAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_FALSE(engine::SdlMixerBackend::open(error));
    EXPECT_FALSE(error.empty());

    engine::Log::setEcho(false);
    // The log is shared by the whole process, so older lines would spoil the count below.
    engine::Log::clear();
    engine::Engine run;
    // False asks for a real device. As none opens, the silent back end takes its place and the run
    // goes on.
    auto& audio = engine::installAudio(run, false);
    EXPECT_NE(dynamic_cast<engine::NullAudioBackend*>(&audio.backend()), nullptr);
    int said = 0;
    for (const auto& line : engine::Log::lines()) {
        if (line.text.find("no sound device") != std::string::npos)
            ++said;
    }
    EXPECT_EQ(said, 1);
    run.runFrame(1.0 / 60.0);
}

TEST(SdlMixerBackend, TheGameDrivesTheDeviceThroughTheAudioSystem) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Engine run;
    auto& audio = engine::installAudio(run, false);
    ASSERT_NE(dynamic_cast<engine::SdlMixerBackend*>(&audio.backend()), nullptr);
    engine::registerEngineComponents();
    auto* source = run.scenes().createObject("Speaker").addComponent<engine::AudioSource>();
    // 4410 frames last 0.1 s, or six frames at 60 a second. After three the source must still
    // play; after eight, about 0.133 s, it must be done.
    source->clip = std::make_shared<AudioClip>(1, std::vector<float>(4410, 0.5f));
    source->play();
    for (int i = 0; i < 3; ++i)
        run.runFrame(1.0 / 60.0);
    EXPECT_TRUE(source->isPlaying());
    for (int i = 0; i < 5; ++i)
        run.runFrame(1.0 / 60.0);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
