/*
 * Turns JSON descriptions of sounds into clips and measures what comes out. Most tests pass text
 * through parsing and rendering, then judge the samples by counted zero crossings, by peaks in a
 * time window or by the step where a loop repeats, so no reference recordings are needed. Faulty
 * descriptions have to stop at parsing with an error that names the file and the key. The shipped
 * sounds are loaded from their files, and one scene test follows a parse error as far as the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/io/JsonFile.h"
#include "tests/support/GameTest.h"

namespace {

using engine::AudioClip;
using engine::SoundDescription;
using engine::SoundSynth;

// Three stages: text to JSON, JSON to description, description to samples. A failure in either of
// the first two returns null with the reason in error. No file is read; "test.json" is just the
// name the parsers put in front of their messages.
std::shared_ptr<AudioClip> renderText(const std::string& text, std::string& error) {
    auto doc = engine::parseJsonText(text, "test.json", error);
    if (!doc)
        return nullptr;
    auto d = SoundDescription::parse(*doc, "test.json", error);
    return d ? SoundSynth::render(*d) : nullptr;
}

// For descriptions meant to be good. EXPECT does not end the test, so a null clip can still be
// returned and callers assert on it before using it.
std::shared_ptr<AudioClip> renderText(const std::string& text) {
    std::string error;
    auto clip = renderText(text, error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// Upward zero crossings of channel 0 between two times: the pitch of a plain tone in Hz when
// the span is one second.
int crossings(const AudioClip& clip, double from, double to) {
    const auto a = static_cast<std::size_t>(from * AudioClip::kSampleRate);
    // A window that runs past the clip is cut at its last frame.
    const auto b = std::min(clip.frames(), static_cast<std::size_t>(to * AudioClip::kSampleRate));
    int count = 0;
    // Starts one past the window's first frame because each sample is compared with the one before
    // it; starting at 0 would wrap the unsigned index.
    for (std::size_t i = a + 1; i < b; ++i) {
        // Strict on one side only, so a sample of exactly zero is counted once and silence not at
        // all. A tone that starts upwards from zero has no earlier negative sample, so its first
        // crossing is missed; the callers allow for that.
        if (clip.sample(i - 1, 0) < 0.f && clip.sample(i, 0) >= 0.f)
            ++count;
    }
    return count;
}

// Highest absolute level on channel 0, or 0 if the window holds no frames.
float peakBetween(const AudioClip& clip, double from, double to) {
    float peak = 0.f;
    const auto a = static_cast<std::size_t>(from * AudioClip::kSampleRate);
    const auto b = std::min(clip.frames(), static_cast<std::size_t>(to * AudioClip::kSampleRate));
    for (std::size_t i = a; i < b; ++i)
        peak = std::max(peak, std::abs(clip.sample(i, 0)));
    return peak;
}

// The largest step between neighbouring samples inside the clip, and the one where it repeats.
std::pair<float, float> stepInsideAndAtTheLoop(const AudioClip& clip) {
    // Samples 0, 0.5, 1 give 0.5 inside and 1 at the loop, where the last is followed by the first
    // again. The clip must have at least one frame, as frames() - 1 would wrap.
    float inside = 0.f;
    for (std::size_t i = 1; i < clip.frames(); ++i) {
        inside = std::max(inside, std::abs(clip.sample(i, 0) - clip.sample(i - 1, 0)));
    }
    return {inside, std::abs(clip.sample(0, 0) - clip.sample(clip.frames() - 1, 0))};
}

// Every sound the game ships renders to the length its file gives, is audible, stays in range,
// comes out the same each time it is made, and repeats without a click when made to loop.
TEST(GameSounds, EachRendersItsLengthAudiblyAndTheSameEveryTime) {
    const auto folder = std::filesystem::path(PARKBUILDER_ASSET_DIR) / "sounds";
    int checked = 0;
    for (const char* name :
         {"click", "engine_hum", "hydraulic", "drill", "dig", "success", "failure", "rain",
          "menu_music", "level_music", "crash", "fuel_warning"}) {
        SCOPED_TRACE(name);
        const auto file = folder / (std::string(name) + ".json");
        std::string error;
        auto clip = SoundSynth::loadFile(file, error);
        ASSERT_TRUE(clip) << error;
        auto again = SoundSynth::loadFile(file, error);
        ASSERT_TRUE(again) << error;

        auto doc = engine::readJsonFile(file, error);
        ASSERT_TRUE(doc) << error;
        const double length = (*doc)["length"].get<double>();
        // Rounded rather than cut off, since a length such as 0.29 times 44100 can come out just
        // under the whole number.
        EXPECT_EQ(clip->frames(), static_cast<std::size_t>(std::lround(length * 44100)));
        EXPECT_GT(clip->peak(), 0.05f);
        EXPECT_LE(clip->peak(), 1.f);
        ASSERT_EQ(clip->frames(), again->frames());
        bool same = true;
        for (std::size_t i = 0; i < clip->frames() && same; ++i) {
            for (int c = 0; c < clip->channels(); ++c) {
                // Exact equality is intended: the same file must give the same bits, noise
                // included. The outer loop stops at the first difference, and the finite check
                // also catches infinities, which would compare equal.
                same = same && clip->sample(i, c) == again->sample(i, c);
                same = same && std::isfinite(clip->sample(i, c));
            }
        }
        EXPECT_TRUE(same);
        // Only sounds that declare themselves loops are held to a smooth repeat; a file without
        // the key counts as played once.
        if (doc->value("loops", false)) {
            const auto [inside, atTheLoop] = stepInsideAndAtTheLoop(*clip);
            // A saw's reset may fall on the loop point; a click is several times larger.
            EXPECT_LE(atTheLoop, inside * 1.25f) << "the loop point clicks";
        }
        ++checked;
    }
    // Must match the list of names above, so a sound added there or taken away means changing this
    // number too.
    EXPECT_EQ(checked, 12);
}

TEST(SoundSynth, ATonePlaysAtItsFrequencyAndASweepGetsThere) {
    auto tone =
        renderText(R"({ "length": 1, "layers": [ { "wave": "sine", "frequency": 440 } ] })");
    ASSERT_TRUE(tone);
    EXPECT_NEAR(crossings(*tone, 0, 1), 440, 1);
    // A single layer with no level given reaches full scale.
    EXPECT_NEAR(tone->peak(), 1.f, 0.01f);

    auto sweep = renderText(
        R"({ "length": 2, "layers": [ { "wave": "square", "frequency": 100, "sweepTo": 400 } ] })");
    ASSERT_TRUE(sweep);
    // Exponential: a tenth of the way in the pitch is about 100 * 4^0.05, at the end about 400.
    EXPECT_NEAR(crossings(*sweep, 0.0, 0.2), 100 * 0.2 * 1.07, 3);
    // The last tenth climbs from 400 / 4^0.1, about 348 Hz, to 400, which makes roughly 75
    // crossings in 0.2 s. The expected 76 with a leeway of 5 covers that.
    EXPECT_NEAR(crossings(*sweep, 1.8, 2.0), 400 * 0.2 * 0.95, 5);
}

TEST(SoundSynth, NotesFallOnTheirStepsAndRestsAreSilent) {
    // 60 bpm, one beat a step: A4 for a second, a rest, then A5 for two seconds.
    auto clip = renderText(R"({ "length": 4, "layers": [ { "wave": "sine",
        "notes": { "bpm": 60, "sequence": ["A4", "-", "A5:2"] } } ] })");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(crossings(*clip, 0, 1), 440, 2);
    // The window keeps 0.01 s clear of the notes on both sides, so only the rest itself is
    // measured.
    EXPECT_LT(peakBetween(*clip, 1.01, 1.99), 1e-6f);
    // A5 is 880 Hz and ":2" holds it for two steps, so two seconds give 1760 crossings. The steps,
    // 1 + 1 + 2, fill the length of 4.
    EXPECT_NEAR(crossings(*clip, 2, 4), 1760, 3);
}

TEST(SoundSynth, EnvelopeShapesTheLevelAndReleaseEndsInSilence) {
    auto clip = renderText(R"({ "length": 1, "layers": [ { "wave": "square", "frequency": 100,
        "envelope": { "attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2 } } ] })");
    ASSERT_TRUE(clip);
    // A square wave has the same absolute level throughout its cycle, so the peak reads the
    // envelope directly. After 0.01 s of a 0.1 s attack the level is a tenth.
    EXPECT_LT(peakBetween(*clip, 0.0, 0.01), 0.11f);
    EXPECT_NEAR(peakBetween(*clip, 0.09, 0.11), 1.f, 0.02f);
    // Decay is over at 0.2 s and release begins at 1 - 0.2 = 0.8 s, so this window sees nothing
    // but the sustain level.
    EXPECT_NEAR(peakBetween(*clip, 0.3, 0.7), 0.5f, 0.01f);
    // At 0.99 s a twentieth of the release is left: 0.5 * 0.05 = 0.025.
    EXPECT_LT(peakBetween(*clip, 0.99, 1.0), 0.03f);
}

TEST(SoundSynth, NoiseFollowsItsSeedAndStereoPansLayers) {
    auto seven = renderText(R"({ "length": 0.1, "seed": 7, "layers": [ { "wave": "noise" } ] })");
    auto eight = renderText(R"({ "length": 0.1, "seed": 8, "layers": [ { "wave": "noise" } ] })");
    ASSERT_TRUE(seven && eight);
    // A single sample is enough, because the same seed always gives the same noise.
    EXPECT_NE(seven->sample(100, 0), eight->sample(100, 0));

    auto left = renderText(R"({ "length": 0.1, "channels": 2, "format": "int16",
        "layers": [ { "wave": "sine", "frequency": 200, "pan": -1 } ] })");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->channels(), 2);
    EXPECT_EQ(left->format(), AudioClip::Format::Int16);
    float leftPeak = 0.f, rightPeak = 0.f;
    for (std::size_t i = 0; i < left->frames(); ++i) {
        // sample() returns values scaled to about -1 to 1 for 16-bit clips as well, so the limits
        // below are the same as for float.
        leftPeak = std::max(leftPeak, std::abs(left->sample(i, 0)));
        rightPeak = std::max(rightPeak, std::abs(left->sample(i, 1)));
    }
    EXPECT_GT(leftPeak, 0.9f);
    // Exactly zero: a layer panned fully left leaves nothing at all on the right.
    EXPECT_EQ(rightPeak, 0.f);
}

TEST(SoundSynth, ASoundMadeToLoopRunsItsEndIntoItsStart) {
    // The %s takes either the loops key or nothing, so the two sounds differ in that alone. 55 Hz
    // fits 55 whole cycles into the second, which leaves the filter's state as the cause of any
    // jump at the loop.
    const char* hum = R"({ "length": 1, %s "layers": [ { "wave": "saw", "frequency": 55,
        "filter": { "type": "lowpass", "cutoff": 300 } } ] })";
    // snprintf cuts off what does not fit, so a longer description needs a larger buffer or it
    // will no longer parse.
    char text[256];
    // The comma belongs to the inserted text; left in the template, it would break the JSON of the
    // other case.
    std::snprintf(text, sizeof text, hum, R"("loops": true,)");
    auto looped = renderText(text);
    std::snprintf(text, sizeof text, hum, "");
    auto once = renderText(text);
    ASSERT_TRUE(looped && once);
    const auto [loopedInside, loopedWrap] = stepInsideAndAtTheLoop(*looped);
    const auto [onceInside, onceWrap] = stepInsideAndAtTheLoop(*once);
    EXPECT_LE(loopedWrap, loopedInside * 1.01f);
    EXPECT_GT(onceWrap, onceInside * 3.f);  // a filter starting from rest clicks at the loop
}

TEST(SoundSynth, NoteNames) {
    EXPECT_FLOAT_EQ(SoundDescription::noteFrequency("A4"), 440.f);
    EXPECT_NEAR(SoundDescription::noteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_FLOAT_EQ(SoundDescription::noteFrequency("A#3"), SoundDescription::noteFrequency("Bb3"));
    // The octave number goes with the letter and the flat is applied afterwards, so Cb4 is the
    // note just below C4 and not B4.
    EXPECT_NEAR(SoundDescription::noteFrequency("Cb4"), SoundDescription::noteFrequency("B3"),
                1e-3);
    for (const char* bad : {"H4", "A", "A10", "4A", "", "A#", "Ax4"}) {
        // Zero can stand for "not a note" because no real note has that frequency.
        EXPECT_EQ(SoundDescription::noteFrequency(bad), 0.f) << bad;
    }
}

struct BadSound {
    const char* text;
    const char* says;  // part of the error, after the file name
};

class BadSoundDescription : public ::testing::TestWithParam<BadSound> {};

TEST_P(BadSoundDescription, IsRefusedNamingTheFileAndTheKey) {
    std::string error;
    // Uses the overload that takes error, since the other one would report the expected failure as
    // a test failure.
    EXPECT_FALSE(renderText(GetParam().text, error));
    // Searching backwards from position 0 can only match at the start, so this checks the prefix.
    EXPECT_EQ(error.rfind("test.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// Expected texts are fragments, so they pin the key and the reason but not the whole message.
// Parsing stops at the first fault in order: with a frequency missing in layer 0 and a misspelt
// wave in layer 1, layer 0 is the one reported. To add a case, keep it to one fault, or the order
// of the checks decides which message appears.
INSTANTIATE_TEST_SUITE_P(
    SoundSynth, BadSoundDescription,
    ::testing::Values(
        BadSound{R"([1, 2])", "must be an object, got array"},
        BadSound{R"({ "layers": [ { "wave": "sine", "frequency": 1 } ] })", "length is needed"},
        BadSound{R"({ "length": 0, "layers": [ { "wave": "sine", "frequency": 1 } ] })",
                 "length must be a number from 0.001 to 60, got 0"},
        BadSound{R"({ "length": 1, "layers": [] })", "layers must be a list"},
        BadSound{
            R"({ "length": 1, "lenght": 2, "layers": [ { "wave": "sine", "frequency": 1 } ] })",
            "unknown key \"lenght\""},
        BadSound{
            R"({ "length": 1, "channels": 3, "layers": [ { "wave": "sine", "frequency": 1 } ] })",
            "channels must be a whole number from 1 to 2, got 3"},
        BadSound{R"({ "length": 1, "layers": [ { "wave": "sine" }, { "wave": "sqare" } ] })",
                 "layers[0].frequency is needed"},
        BadSound{R"({ "length": 1, "layers": [ { "wave": "sqare", "frequency": 1 } ] })",
                 "layers[0].wave must be one of sine, square, saw, triangle, noise, got \"sqare\""},
        BadSound{R"({ "length": 1, "layers": [ { "wave": "saw", "frequency": 1,
                      "envelope": { "atack": 0.1 } } ] })",
                 "layers[0].envelope unknown key \"atack\""},
        BadSound{R"({ "length": 1, "layers": [ { "wave": "saw", "filter": { "type": "lowpass" },
                      "frequency": 1 } ] })",
                 "layers[0].filter.cutoff is needed"},
        BadSound{R"({ "length": 1, "layers": [ { "wave": "saw",
                      "notes": { "sequence": ["A4"] } } ] })",
                 "layers[0].notes.bpm is needed"},
        BadSound{R"({ "length": 1, "layers": [ { "wave": "saw",
                      "notes": { "bpm": 90, "sequence": ["A4", "H4"] } } ] })",
                 "layers[0].notes.sequence[1] \"H4\" is not a note"},
        BadSound{R"({ "length": 1, "layers": [ { "wave": "saw",
                      "notes": { "bpm": 90, "sequence": ["A4:0"] } } ] })",
                 "holds for no steps"},
        // Found by fuzzing: notes without a sequence were looked up before they were checked.
        BadSound{R"({ "length": 1, "layers": [ { "wave": "saw", "notes": { "bpm": 90 } } ] })",
                 "layers[0].notes.sequence must be a list of notes"}));

// A broken sound file stops the scene that uses it, and the log says which file and why.
class SoundFiles : public testing_support::GameTest {};

TEST_F(SoundFiles, ASceneWithABrokenClipDoesNotLoadAndTheLogNamesTheFile) {
    writeAsset("clips/broken.json", R"({ "length": 1, "layers": [ { "wave": "hum" } ] })");
    writeAsset("scenes/Broken.json", R"({ "objects": [ { "name": "Radio", "components": [
        { "type": "AudioSource", "clip": "clips/broken" } ] } ] })");
    // Loading reports failure by its return value, so the test can go on and read the log.
    EXPECT_FALSE(engine().scenes().loadSceneNow("Broken"));
    bool named = false;
    for (const auto& line : engine::Log::lines()) {
        // File, reason and object must all stand in the same log line; spread over several they
        // would not count.
        named = named || (line.text.find("clips/broken.json") != std::string::npos &&
                          line.text.find("layers[0].wave must be one of") != std::string::npos &&
                          line.text.find("Radio") != std::string::npos);
    }
    EXPECT_TRUE(named);
}

}  // namespace

// A clip from a file knows its length at once and makes its samples only when they are heard
// (the headless player never pays for synthesis), and they are the samples rendered directly.
TEST(SoundSynth, AClipFromAFileIsRenderedWhenFirstListenedTo) {
    const auto file = std::filesystem::path(PARKBUILDER_ASSET_DIR) / "sounds" / "click.json";
    std::string error;
    auto lazy = SoundSynth::loadFile(file, error);
    ASSERT_TRUE(lazy) << error;
    auto doc = engine::readJsonFile(file, error);
    ASSERT_TRUE(doc) << error;
    auto description = SoundDescription::parse(*doc, file.string(), error);
    ASSERT_TRUE(description) << error;
    auto eager = SoundSynth::render(*description);
    // Length and format are compared before anything asks for samples, so they have to come from
    // the description alone.
    EXPECT_EQ(lazy->frames(), eager->frames());
    EXPECT_EQ(lazy->format(), eager->format());
    // Asking for the converted samples is what makes the first clip render. Both then go through
    // the same conversion, so any difference would lie in the rendering.
    EXPECT_EQ(lazy->toStereoInt16(), eager->toStereoInt16());
}
