#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

// A short sound held in memory: mono or stereo PCM at 44.1 kHz, as 32-bit floats or 16-bit
// integers. The game's clips are made by the synthesiser from assets/sounds/*.json.
class AudioClip : public Asset {
  public:
    static constexpr int kSampleRate = 44100;
    enum class Format { Float32, Int16 };

    // Interleaved samples (left, right, left, ... for stereo); floats run -1..1.
    AudioClip(int channels, std::vector<float> samples);
    AudioClip(int channels, std::vector<std::int16_t> samples);
    // A clip whose length is known now and whose samples are made the first time something
    // listens to them: a silent (headless) run never synthesises a sound it only counts.
    using Render = std::function<std::shared_ptr<AudioClip>()>;
    AudioClip(int channels, std::size_t frames, Format format, Render render);

    int channels() const { return channels_; }
    int sampleRate() const { return kSampleRate; }
    Format format() const { return format_; }
    std::size_t frames() const { return frames_; }
    double length() const { return static_cast<double>(frames_) / kSampleRate; }

    // One sample as -1..1 whatever the format.
    float sample(std::size_t frame, int channel) const;
    float peak() const;

    // What the sound device plays: stereo, 16-bit, a mono clip on both sides.
    std::vector<std::int16_t> toStereoInt16() const;

  private:
    void makeSamples() const;

    int channels_ = 1;
    Format format_ = Format::Float32;
    std::size_t frames_ = 0;
    mutable std::vector<float> floats_;
    mutable std::vector<std::int16_t> ints_;
    mutable Render render_;
};

}  // namespace engine
