/*
 * Renders a SoundDescription into samples by adding its layers, one after another, into a shared
 * float buffer. Each layer is one tone or a run of notes; a tone goes sample by sample from
 * oscillator through filter, level and pan into the mix. The noise generator is handed from note
 * to note within a layer, so the order of rendering is part of the result. Gain and clipping come
 * last, once the layers are summed. Loading a file checks its description at once and leaves the
 * rendering to a callback held by the clip.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/io/JsonFile.h"

namespace engine {
namespace {

using Layer = SoundDescription::Layer;
using Wave = SoundDescription::Wave;
constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);

// xorshift32: small, fast and the same on every machine, so noise is part of the file's sound.
class Noise {
  public:
    // Xorshift never leaves a state of 0, so a zero seed is swapped for a fixed non-zero one.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2^31 and taking off 1 spreads the 32-bit state over -1..1; a state of 2^31
        // gives 0.
        return static_cast<float>(state_) / 2147483648.f - 1.f;
    }

  private:
    std::uint32_t state_;
};

// With an attack or decay of 0 its branch is not entered, so there is no division by zero.
float envelopeAt(const SoundDescription::Envelope& e, float t, float duration) {
    float level = e.sustain;
    if (t < e.attack) {
        level = t / e.attack;
    } else if (t < e.attack + e.decay) {
        // Falls in a straight line from 1 to the sustain level: with a sustain of 0.5, halfway
        // through the decay gives 0.75.
        level = 1.f - (1.f - e.sustain) * (t - e.attack) / e.decay;
    }
    // The release is counted back from the tone's end and scales whatever level was reached, so a
    // note too short for its attack and decay still fades out.
    if (e.release > 0.f && t > duration - e.release) {
        level *= std::max(0.f, (duration - t) / e.release);
    }
    return level;
}

// Expects a phase from 0 up to 1, one cycle. Results lie in -1..1.
float waveAt(Wave wave, float phase, float duty) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Square:
            return phase < duty ? 1.f : -1.f;
        case Wave::Saw:
            return 2.f * phase - 1.f;
        case Wave::Triangle:
            // Starts at 1, passes 0 at a quarter of the cycle and reaches -1 at the middle.
            return 4.f * std::abs(phase - 0.5f) - 1.f;
        // Oscillator::next fills in noise itself, since it needs a generator.
        case Wave::Noise:
            return 0.f;
    }
    return 0.f;
}

// A one-pole filter: soft enough for rain and engine rumble, and it never rings.
class OnePole {
  public:
    // a_ is the share of the gap to the input that low_ closes with each sample: at 44.1 kHz a
    // cutoff of 1000 Hz gives about 0.13.
    OnePole(SoundDescription::Filter kind, float cutoff)
        : kind_(kind), a_(1.f - std::exp(-kTwoPi * cutoff / kRate)) {}
    float operator()(float x) {
        if (kind_ == SoundDescription::Filter::None)
            return x;
        low_ += a_ * (x - low_);
        // The high-pass output is what the low-pass leaves over.
        return kind_ == SoundDescription::Filter::LowPass ? low_ : x - low_;
    }

  private:
    SoundDescription::Filter kind_;
    float a_;
    float low_ = 0.f;
};

// The raw wave of one tone, sample by sample: pitch sweep, vibrato, noise.
class Oscillator {
  public:
    // Takes its own copy of the generator; the caller fetches the advanced state through noise().
    // held_ draws from noise_ while being built, so noise_ must stay declared before it.
    Oscillator(const Layer& layer, float frequency, float duration, Noise noise)
        : layer_(layer),
          frequency_(frequency),
          endFrequency_(layer.sweepTo > 0.f ? layer.sweepTo : frequency),
          duration_(duration),
          noise_(noise),
          held_(noise_.next()) {}

    float next(float t) {
        float f = frequency_;
        // The sweep moves by equal ratios in equal times, as pitch is heard: from 1200 to 600 Hz
        // the halfway point is about 849 Hz, not 900.
        if (endFrequency_ != frequency_)
            f = frequency_ * std::pow(endFrequency_ / frequency_, t / duration_);
        if (layer_.vibratoDepth > 0.f) {
            // Depth is in semitones either way, so 12 swings the pitch between half and double.
            f *= std::pow(2.f,
                          layer_.vibratoDepth / 12.f * std::sin(kTwoPi * layer_.vibratoRate * t));
        }
        float x = waveAt(layer_.wave, phase_, layer_.duty);
        // Above 0 Hz a noise value is held until the phase wraps, which gives a rougher, lower
        // sound; at 0 Hz a new one is drawn for each sample.
        if (layer_.wave == Wave::Noise)
            x = f > 0.f ? held_ : noise_.next();
        phase_ += f / kRate;
        // Keeping the fraction past 1 stops the pitch from drifting at each wrap.
        if (phase_ >= 1.f) {
            phase_ -= std::floor(phase_);
            held_ = noise_.next();
        }
        return x;
    }
    const Noise& noise() const { return noise_; }

  private:
    // A reference, so the layer must outlive the oscillator.
    const Layer& layer_;
    float frequency_;
    float endFrequency_;
    float duration_;
    float phase_ = 0.f;
    Noise noise_;
    float held_;
};

float levelAt(const Layer& layer, float t, float duration) {
    float level = envelopeAt(layer.envelope, t, duration) * layer.volume;
    if (layer.tremoloDepth > 0.f) {
        // Swings between 1 and 1 - depth, starting at full loudness: a depth of 0.5 dips to half.
        level *= 1.f - layer.tremoloDepth * 0.5f * (1.f - std::cos(kTwoPi * layer.tremoloRate * t));
    }
    return level;
}

// The buffer belongs to render() and holds frames * channels values, the channels of a frame side
// by side.
struct Mix {
    std::vector<float>& samples;
    int channels;
    std::size_t frames;
    bool loops;
};

// One tone of a layer: the whole layer, or one note of its sequence.
void renderTone(const Layer& layer, float frequency, float start, float duration, Noise& noise,
                Mix& mix) {
    const auto first = static_cast<std::size_t>(std::lround(start * kRate));
    // Cuts the tone off at the end of the buffer. One that starts past it gets 0 frames; without
    // the test the unsigned subtraction would wrap to a huge count.
    const auto count = std::min(static_cast<std::size_t>(std::lround(duration * kRate)),
                                mix.frames > first ? mix.frames - first : 0);
    // The side panned towards stays at full level while the other fades: 0.5 gives left 0.5 and
    // right 1.
    const float pan[2] = {std::min(1.f, 1.f - layer.pan), std::min(1.f, 1.f + layer.pan)};
    Oscillator oscillator(layer, frequency, duration, noise);
    OnePole filter(layer.filter, layer.cutoff);
    // A sound made to repeat runs its filter over the tone once beforehand, so the filter starts
    // where it ends and the loop point makes no click.
    if (mix.loops && layer.filter != SoundDescription::Filter::None) {
        // A copy, so the warm-up sees the same phase and noise as the real pass and leaves the
        // real oscillator at its start.
        Oscillator warmUp = oscillator;
        for (std::size_t i = 0; i < count; ++i)
            filter(warmUp.next(static_cast<float>(i) / kRate));
    }
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The level is applied after the filter, so the filter's tail cannot outlast the release.
        const float y = filter(oscillator.next(t)) * levelAt(layer, t, duration);
        float* frame = &mix.samples[(first + i) * mix.channels];
        if (mix.channels == 1) {
            frame[0] += y;
            continue;
        }
        frame[0] += y * pan[0];
        frame[1] += y * pan[1];
    }
    // Hands the advanced state back, so the layer's next note carries on with fresh noise instead
    // of repeating this one's.
    noise = oscillator.noise();
}

void renderLayer(const Layer& layer, float soundLength, Noise& noise, Mix& mix) {
    const float length = layer.length > 0.f ? layer.length : soundLength - layer.start;
    if (layer.notes.empty()) {
        renderTone(layer, layer.frequency, layer.start, length, noise, mix);
        return;
    }
    const float end = layer.start + length;
    float t = layer.start;
    for (int r = 0; r < layer.repeat; ++r) {
        for (const auto& note : layer.notes) {
            const float steps = layer.stepSeconds * static_cast<float>(note.steps);
            // Leaves the repeats too: nothing later in the sequence could start before the layer's
            // end.
            if (t >= end)
                return;
            if (note.frequency > 0.f) {
                // The gate shortens the sound, not the step: two steps of 0.25 s at gate 0.8 sound
                // for 0.4 s and the next note starts after 0.5 s. A note cut by the layer's end
                // gets the shorter duration, so its release still fits.
                renderTone(layer, note.frequency, t, std::min(steps * layer.gate, end - t), noise,
                           mix);
            }
            t += steps;
        }
    }
}

// Needs samples already within -1..1, which render() ensures; larger ones would not fit 16 bits.
std::vector<std::int16_t> quantise(const std::vector<float>& samples) {
    std::vector<std::int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        out[i] = static_cast<std::int16_t>(std::lround(samples[i] * 32767.f));
    }
    return out;
}

}  // namespace

std::shared_ptr<AudioClip> SoundSynth::render(const SoundDescription& d) {
    const auto frames = static_cast<std::size_t>(std::lround(d.length * kRate));
    std::vector<float> samples(frames * static_cast<std::size_t>(d.channels), 0.f);
    Mix mix{samples, d.channels, frames, d.loops};
    for (std::size_t i = 0; i < d.layers.size(); ++i) {
        // Each layer gets a seed from its index, so two noise layers differ and a layer added at
        // the end leaves the earlier ones' noise unchanged. Unsigned arithmetic wraps by
        // definition.
        Noise noise(d.seed * 2654435761u + static_cast<std::uint32_t>(i) * 40503u + 1u);
        renderLayer(d.layers[i], d.length, noise, mix);
    }
    // Layers add up; a loud mix is clipped rather than wrapped.
    for (float& s : samples)
        s = std::clamp(s * d.gain, -1.f, 1.f);
    if (d.format == AudioClip::Format::Int16) {
        return std::make_shared<AudioClip>(d.channels, quantise(samples));
    }
    return std::make_shared<AudioClip>(d.channels, std::move(samples));
}

std::shared_ptr<AudioClip> SoundSynth::loadFile(const std::filesystem::path& file,
                                                std::string& error) {
    auto doc = readJsonFile(file, error);
    if (!doc)
        return nullptr;
    auto description = SoundDescription::parse(*doc, file.string(), error);
    if (!description)
        return nullptr;
    // Rendered when first played: the file is checked now, the samples cost nothing until then.
    const auto frames = static_cast<std::size_t>(std::lround(description->length * kRate));
    // The frame count must be worked out as in render(), because the clip is given it before the
    // samples exist. The callback keeps its own copy of the description, as the local one ends
    // with this call.
    return std::make_shared<AudioClip>(description->channels, frames, description->format,
                                       [d = *description] { return render(d); });
}

// Ties the .json extension to AudioClip; a null from loadFile stays null through the conversion to
// Asset.
void SoundSynth::registerLoader(Assets& assets) {
    assets.registerLoader(typeid(AudioClip), ".json",
                          [](const std::filesystem::path& file, std::string& error) {
                              return std::shared_ptr<Asset>(loadFile(file, error));
                          });
}

}  // namespace engine
