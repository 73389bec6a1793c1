#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// What a sound file in assets/sounds/ says: a length and layers of simple tones that the
// synthesiser adds up. A file looks like
//
//   { "length": 0.08, "layers": [ { "wave": "square", "frequency": 1200, "sweepTo": 600,
//       "envelope": { "attack": 0.002, "decay": 0.05, "sustain": 0, "release": 0.02 } } ] }
//
// A layer with "notes" plays a melody on its tone, one envelope a note:
//
//   "notes": { "bpm": 120, "step": 0.5, "gate": 0.8, "repeat": 2,
//              "sequence": ["C4", "-", "E4:2", "G4"] }
//
// "-" is a rest, "x" a hit at the layer's own frequency (drums), ":2" holds a note two steps.
// "loops": true marks a sound made to repeat (a hum, music): its filters start settled so the
// end runs into the start; whole-number frequencies over its length keep the waves in step too.
struct SoundDescription {
    enum class Wave { Sine, Square, Saw, Triangle, Noise };
    enum class Filter { None, LowPass, HighPass };

    struct Envelope {
        float attack = 0.f;   // seconds up to full level
        float decay = 0.f;    // seconds down to the sustain level
        float sustain = 1.f;  // level held until the release
        float release = 0.f;  // seconds down to silence at the end
    };
    struct Note {
        float frequency = 0.f;  // 0: a rest
        int steps = 1;
    };
    struct Layer {
        Wave wave = Wave::Sine;
        float frequency = 0.f;  // noise: 0 is white noise, more is a held value that often
        float sweepTo = 0.f;    // 0: no sweep; otherwise the frequency at the layer's end
        float duty = 0.5f;      // square: share of the cycle spent high
        float start = 0.f;
        float length = -1.f;  // -1: to the end of the sound
        float volume = 1.f;
        float pan = 0.f;  // stereo sounds: -1 left .. 1 right
        Envelope envelope;
        Filter filter = Filter::None;
        float cutoff = 0.f;
        float tremoloRate = 0.f, tremoloDepth = 0.f;  // loudness wobble: Hz, 0..1
        float vibratoRate = 0.f, vibratoDepth = 0.f;  // pitch wobble: Hz, semitones
        std::vector<Note> notes;
        float stepSeconds = 0.f;
        float gate = 1.f;  // share of its steps that a note sounds
        int repeat = 1;
    };

    float length = 0.f;
    bool loops = false;  // made to repeat: the end runs into the start without a click
    int channels = 1;
    float gain = 1.f;
    std::uint32_t seed = 1;
    AudioClip::Format format = AudioClip::Format::Float32;
    std::vector<Layer> layers;

    // Reads a description; on a bad one returns nothing and `error` names the file, the key and
    // what is wrong with it.
    static std::optional<SoundDescription> parse(const nlohmann::json& doc, const std::string& file,
                                                 std::string& error);
    // "A4" -> 440, "C#3", "Eb5"; 0 when the name is not a note.
    static float noteFrequency(const std::string& name);
};

}  // namespace engine
