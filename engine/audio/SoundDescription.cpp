/*
 * Reads a sound's JSON document into a SoundDescription and checks keys, types and ranges on the
 * way. parse() hands the document to readSound, which goes down through the layers to their
 * envelope, filter, wobble and note readers. Each object is wrapped in a Section that knows its
 * path, so a complaint can name the exact key. The first complaint throws BadSound and parse()
 * catches it, so reading stops there and no half-filled description gets out. The order inside a
 * layer matters: its frequency is read before its notes, which may refer to it.
 */
#include "engine/audio/SoundDescription.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace engine {
namespace {

using Json = nlohmann::json;

// Thrown inside the reader only; parse() turns it into the error text.
struct BadSound {
    // Path of the offending key, empty when the document itself is at fault; parse() words its
    // message accordingly.
    std::string where;
    std::string what;
};

// Shows a bad value inside an error message. Strings are quoted and numbers printed as they are,
// while lists, objects and null give just their type name, so a large object never floods the
// message.
std::string kindOf(const Json& j) {
    if (j.is_string())
        return fmt::format("\"{}\"", j.get<std::string>());
    if (j.is_number() || j.is_boolean())
        return j.dump();
    return j.type_name();
}

// One JSON object of the file and where it sits ("layers[1].envelope"), so every complaint
// says which key is wrong.
class Section {
  public:
    // Refusing anything but an object here lets the readers below look up keys without checking
    // again. The JSON is held by reference and must outlive the Section.
    Section(const Json& json, std::string where) : json_(json), where_(std::move(where)) {
        if (!json_.is_object())
            fail(where_, fmt::format("must be an object, got {}", kindOf(json_)));
    }

    // Turns a misspelt key into an error; otherwise its setting would quietly keep the default.
    void allowOnly(std::initializer_list<std::string_view> keys) const {
        for (const auto& [key, value] : json_.items()) {
            bool known = false;
            for (auto k : keys)
                known = known || k == key;
            if (!known)
                fail(where_, fmt::format("unknown key \"{}\"", key));
        }
    }

    bool has(const char* key) const { return json_.contains(key); }
    std::string at(const char* key) const {
        return where_.empty() ? std::string(key) : where_ + "." + key;
    }

    // The fallback is returned without a range check, so a caller can pass one outside min..max to
    // mean "not given", as readLayer does with length -1 and sweepTo 0.
    float number(const char* key, float fallback, float min, float max) const {
        if (!has(key))
            return fallback;
        const Json& v = json_[key];
        // The type test comes first because get<double>() throws the library's own exception on a
        // string, and parse() catches BadSound alone.
        if (!v.is_number() || v.get<double>() < min || v.get<double>() > max) {
            fail(at(key),
                 fmt::format("must be a number from {} to {}, got {}", min, max, kindOf(v)));
        }
        return v.get<float>();
    }

    // A value written as 2.0 is refused, since the library stores it as a floating-point number.
    // The range is compared as long long, so 3000000000 is reported rather than wrapped into an
    // int.
    int whole(const char* key, int fallback, int min, int max) const {
        if (!has(key))
            return fallback;
        const Json& v = json_[key];
        if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > max) {
            fail(at(key),
                 fmt::format("must be a whole number from {} to {}, got {}", min, max, kindOf(v)));
            return fallback;
        }
        return v.get<int>();
    }

    // Numbers do not stand in for booleans: 0 and 1 are refused.
    bool flag(const char* key, bool fallback) const {
        if (!has(key))
            return fallback;
        const Json& v = json_[key];
        if (!v.is_boolean())
            fail(at(key), fmt::format("must be true or false, got {}", kindOf(v)));
        return v.get<bool>();
    }

    // The match is exact, including case, so "Sine" is refused where "sine" is a choice. The
    // joined list is there for the error text.
    std::string word(const char* key, std::initializer_list<std::string_view> choices,
                     std::string fallback) const {
        if (!has(key))
            return fallback;
        const Json& v = json_[key];
        std::string list;
        for (auto c : choices)
            list += (list.empty() ? "" : ", ") + std::string(c);
        if (v.is_string()) {
            for (auto c : choices) {
                if (c == v.get<std::string>())
                    return std::string(c);
            }
        }
        fail(at(key), fmt::format("must be one of {}, got {}", list, kindOf(v)));
        return fallback;
    }

    // A missing key reads as null: the library's own lookup of a missing key in a const object
    // is undefined.
    const Json& operator[](const char* key) const {
        // Static, so the reference handed back stays valid after the call.
        static const Json none;
        const auto it = json_.find(key);
        return it == json_.end() ? none : *it;
    }
    const std::string& where() const { return where_; }

    // Being noreturn, it lets a reader use the value straight after its check. It is static so
    // that code without a Section, such as readNote, can complain too.
    [[noreturn]] static void fail(const std::string& where, std::string what) {
        throw BadSound{where, std::move(what)};
    }

  private:
    const Json& json_;
    std::string where_;
};

// Applies to the whole sound as well as to times inside it, so it also bounds how many samples a
// render allocates.
constexpr float kMaxSeconds = 60.f;
constexpr float kMaxFrequency = 20000.f;

// An empty object gives the same result as no envelope: full level from start to end.
SoundDescription::Envelope readEnvelope(const Section& s) {
    s.allowOnly({"attack", "decay", "sustain", "release"});
    SoundDescription::Envelope e;
    e.attack = s.number("attack", 0.f, 0.f, kMaxSeconds);
    e.decay = s.number("decay", 0.f, 0.f, kMaxSeconds);
    e.sustain = s.number("sustain", 1.f, 0.f, 1.f);
    e.release = s.number("release", 0.f, 0.f, kMaxSeconds);
    return e;
}

// Shared by tremolo and vibrato, whose depths differ in unit: a share of loudness up to 1, or
// semitones up to 12. Leaving out either key leaves 0, which means no wobble.
void readWobble(const Section& s, float& rate, float& depth, float maxDepth) {
    s.allowOnly({"rate", "depth"});
    rate = s.number("rate", 0.f, 0.f, 1000.f);
    depth = s.number("depth", 0.f, 0.f, maxDepth);
}

void readFilter(const Section& s, SoundDescription::Layer& layer) {
    s.allowOnly({"type", "cutoff"});
    const std::string type = s.word("type", {"lowpass", "highpass"}, "lowpass");
    layer.filter =
        type == "lowpass" ? SoundDescription::Filter::LowPass : SoundDescription::Filter::HighPass;
    // Checked before number() is called, because its fallback of 0 would make a low-pass filter
    // that lets nothing through.
    if (!s.has("cutoff"))
        Section::fail(s.at("cutoff"), "is needed for a filter");
    layer.cutoff = s.number("cutoff", 0.f, 1.f, kMaxFrequency);
}

// Splits an entry at its colon: "E4:2" becomes the name "E4" and 2 steps, while a plain "E4" keeps
// the default of 1 step.
SoundDescription::Note readNote(const Json& item, const std::string& where, float hitFrequency) {
    if (!item.is_string())
        Section::fail(where, fmt::format("must be a note name, got {}", kindOf(item)));
    std::string name = item.get<std::string>();
    SoundDescription::Note note;
    if (auto colon = name.find(':'); colon != std::string::npos) {
        const std::string count = name.substr(colon + 1);
        name = name.substr(0, colon);
        // At most three digits, so std::stoi cannot overflow. "E4:", "E4:0" and "E4:x" all come
        // out as 0 steps and are refused below.
        const bool digits = !count.empty() && count.size() <= 3 &&
                            std::all_of(count.begin(), count.end(),
                                        [](unsigned char ch) { return std::isdigit(ch); });
        note.steps = digits ? std::stoi(count) : 0;
        if (note.steps < 1)
            Section::fail(where, fmt::format("\"{}\" holds for no steps", item.get<std::string>()));
    }
    // A rest keeps frequency 0 but also its step count, so "-:4" is four steps of silence.
    if (name == "-")
        return note;
    if (name == "x") {
        note.frequency = hitFrequency;
        return note;
    }
    note.frequency = SoundDescription::noteFrequency(name);
    // noteFrequency answers 0 for a name it cannot read.
    if (note.frequency <= 0.f) {
        Section::fail(where,
                      fmt::format("\"{}\" is not a note (write C4, F#3, Bb2, - or x)", name));
    }
    return note;
}

void readNotes(const Section& s, SoundDescription::Layer& layer) {
    s.allowOnly({"bpm", "step", "gate", "repeat", "sequence"});
    if (!s.has("bpm"))
        Section::fail(s.at("bpm"), "is needed for notes");
    const float bpm = s.number("bpm", 120.f, 10.f, 600.f);
    const float step = s.number("step", 1.f, 0.01f, 16.f);
    // Seconds in one step: at 120 bpm a beat lasts 0.5 s, so a step of 0.5 gives 0.25 s.
    layer.stepSeconds = 60.f / bpm * step;
    layer.gate = s.number("gate", 1.f, 0.01f, 1.f);
    layer.repeat = s.whole("repeat", 1, 1, 256);
    // Safe to take before the check below, since a missing key reads as null here.
    const Json& sequence = s["sequence"];
    if (!s.has("sequence") || !sequence.is_array() || sequence.empty()) {
        Section::fail(s.at("sequence"), "must be a list of notes");
    }
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        // The index goes into the path, so a bad entry is reported as, say,
        // "layers[0].notes.sequence[2]".
        layer.notes.push_back(
            readNote(sequence[i], fmt::format("{}[{}]", s.at("sequence"), i), layer.frequency));
    }
}

// Names other than these four mean sine; word() has already refused unknown ones.
SoundDescription::Wave waveNamed(const std::string& name) {
    using Wave = SoundDescription::Wave;
    if (name == "square")
        return Wave::Square;
    if (name == "saw")
        return Wave::Saw;
    if (name == "triangle")
        return Wave::Triangle;
    if (name == "noise")
        return Wave::Noise;
    return Wave::Sine;
}

SoundDescription::Layer readLayer(const Section& s) {
    s.allowOnly({"wave", "frequency", "sweepTo", "duty", "start", "length", "volume", "pan",
                 "envelope", "filter", "tremolo", "vibrato", "notes"});
    SoundDescription::Layer layer;
    if (!s.has("wave"))
        Section::fail(s.at("wave"), "is needed (sine, square, saw, triangle or noise)");
    layer.wave = waveNamed(s.word("wave", {"sine", "square", "saw", "triangle", "noise"}, "sine"));
    const bool noise = layer.wave == SoundDescription::Wave::Noise;
    // Noise can do without a frequency, where 0 means white noise, and a layer with notes takes
    // its pitches from them. Other layers must give one.
    const bool tonal = !noise && !s.has("notes");
    if (tonal && !s.has("frequency"))
        Section::fail(s.at("frequency"), "is needed for a tone");
    layer.frequency = s.number("frequency", 0.f, noise ? 0.f : 1.f, kMaxFrequency);
    // The fallback 0 lies below the allowed minimum, so "no sweep" cannot be confused with a value
    // from the file. The -1 for length works the same way.
    layer.sweepTo = s.number("sweepTo", 0.f, 1.f, kMaxFrequency);
    layer.duty = s.number("duty", 0.5f, 0.01f, 0.99f);
    layer.start = s.number("start", 0.f, 0.f, kMaxSeconds);
    layer.length = s.number("length", -1.f, 0.001f, kMaxSeconds);
    layer.volume = s.number("volume", 1.f, 0.f, 1.f);
    layer.pan = s.number("pan", 0.f, -1.f, 1.f);
    if (s.has("envelope"))
        layer.envelope = readEnvelope(Section(s["envelope"], s.at("envelope")));
    if (s.has("filter"))
        readFilter(Section(s["filter"], s.at("filter")), layer);
    if (s.has("tremolo")) {
        readWobble(Section(s["tremolo"], s.at("tremolo")), layer.tremoloRate, layer.tremoloDepth,
                   1.f);
    }
    if (s.has("vibrato")) {
        readWobble(Section(s["vibrato"], s.at("vibrato")), layer.vibratoRate, layer.vibratoDepth,
                   12.f);
    }
    if (s.has("notes")) {
        // The oscillator would sweep each note to the same end frequency, whatever its own pitch.
        if (s.has("sweepTo"))
            Section::fail(s.at("sweepTo"), "cannot be used with notes");
        // Must come after layer.frequency is set, because an "x" in the sequence copies it.
        readNotes(Section(s["notes"], s.at("notes")), layer);
    }
    return layer;
}

SoundDescription readSound(const Json& doc) {
    // The empty path makes at() return bare key names at the top level.
    const Section s(doc, "");
    s.allowOnly({"length", "loops", "channels", "gain", "seed", "format", "layers"});
    SoundDescription d;
    if (!s.has("length"))
        Section::fail("length", "is needed (seconds)");
    d.length = s.number("length", 0.f, 0.001f, kMaxSeconds);
    d.loops = s.flag("loops", false);
    d.channels = s.whole("channels", 1, 1, 2);
    d.gain = s.number("gain", 1.f, 0.f, 4.f);
    // The upper limit of 2^30 fits an int, and the lower limit of 0 keeps the cast to unsigned
    // from changing the value.
    d.seed = static_cast<std::uint32_t>(s.whole("seed", 1, 0, 1 << 30));
    d.format = s.word("format", {"float", "int16"}, "float") == "int16"
                   ? AudioClip::Format::Int16
                   : AudioClip::Format::Float32;
    const Json& layers = s["layers"];
    if (!s.has("layers") || !layers.is_array() || layers.empty()) {
        Section::fail("layers", "must be a list of at least one layer");
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        d.layers.push_back(readLayer(Section(layers[i], fmt::format("layers[{}]", i))));
    }
    return d;
}

}  // namespace

std::optional<SoundDescription> SoundDescription::parse(const Json& doc, const std::string& file,
                                                        std::string& error) {
    try {
        return readSound(doc);
    } catch (const BadSound& bad) {
        // A full message reads like "click.json: layers[0].duty must be a number from 0.01 to
        // 0.99, got 2". `error` is left alone on success.
        error = bad.where.empty() ? fmt::format("{}: {}", file, bad.what)
                                  : fmt::format("{}: {} {}", file, bad.where, bad.what);
        return std::nullopt;
    }
}

float SoundDescription::noteFrequency(const std::string& name) {
    // Semitones above the C of the same octave, indexed by letter - 'A'.
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name.size() > 3)
        return 0.f;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G')
        return 0.f;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#' || name[i] == 'b') {
        // The result may leave 0..11, which the sum below absorbs: Cb4 gives -1 and so MIDI note
        // 59, the same as B3.
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    // Exactly one octave digit must remain, so "C10" is refused. For "C#" the length test fails
    // first and name[i] is not read.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
        return 0.f;
    const int octave = name[i] - '0';
    // MIDI numbering, with C4 at 60 and A4 at 69. Each 12 notes double the frequency from A4 = 440
    // Hz, so C4 is about 261.6 Hz. The highest name, B#9, stays near 16744 Hz, below
    // kMaxFrequency.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.f * std::pow(2.f, static_cast<float>(midi - 69) / 12.f);
}

}  // namespace engine
