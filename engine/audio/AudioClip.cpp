/*
 * Holds a clip's samples in one of two formats and converts them on reading. A clip is built
 * either from finished samples or from a length and a render function; in the second case every
 * reader calls makeSamples() first, which fills the mutable vectors on first use. Length and
 * format are therefore known without rendering anything.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

// Clamped first, since a louder value would not fit 16 bits: 1.5 gives 32767 and -1 gives -32767.
std::int16_t toInt16(float v) {
    const float clamped = std::clamp(v, -1.f, 1.f);
    return static_cast<std::int16_t>(std::lround(clamped * 32767.f));
}

}  // namespace

AudioClip::AudioClip(int channels, std::vector<float> samples)
    : channels_(channels), format_(Format::Float32), floats_(std::move(samples)) {
    assert((channels == 1 || channels == 2) && floats_.size() % channels == 0);
    frames_ = floats_.size() / static_cast<std::size_t>(channels_);
}

AudioClip::AudioClip(int channels, std::vector<std::int16_t> samples)
    : channels_(channels), format_(Format::Int16), ints_(std::move(samples)) {
    assert((channels == 1 || channels == 2) && ints_.size() % channels == 0);
    frames_ = ints_.size() / static_cast<std::size_t>(channels_);
}

AudioClip::AudioClip(int channels, std::size_t frames, Format format, Render render)
    : channels_(channels), format_(format), frames_(frames), render_(std::move(render)) {
    assert(channels == 1 || channels == 2);
}

void AudioClip::makeSamples() const {
    if (!render_)
        return;
    const auto made = render_();
    // Dropped once used, so rendering happens a single time and later calls return at the top.
    render_ = nullptr;
    if (!made || made->channels_ != channels_ || made->format_ != format_ ||
        made->frames_ != frames_) {
        // What was promised and what came differ: silence of the promised length.
        const std::size_t count = frames_ * static_cast<std::size_t>(channels_);
        if (format_ == Format::Float32)
            floats_.assign(count, 0.f);
        else
            ints_.assign(count, 0);
        return;
    }
    floats_ = std::move(made->floats_);
    ints_ = std::move(made->ints_);
}

float AudioClip::sample(std::size_t frame, int channel) const {
    makeSamples();
    // A mono clip answers for either side, as channel 1 falls back to 0. In stereo, frame 3 of
    // channel 1 is index 7.
    const std::size_t i = frame * static_cast<std::size_t>(channels_) +
                          static_cast<std::size_t>(std::min(channel, channels_ - 1));
    if (format_ == Format::Float32)
        return floats_[i];
    return static_cast<float>(ints_[i]) / 32767.f;
}

float AudioClip::peak() const {
    makeSamples();
    float peak = 0.f;
    // Only the vector of the clip's own format has samples, so the other loop does nothing.
    for (float v : floats_)
        peak = std::max(peak, std::abs(v));
    for (std::int16_t v : ints_)
        peak = std::max(peak, std::abs(static_cast<float>(v) / 32767.f));
    return peak;
}

std::vector<std::int16_t> AudioClip::toStereoInt16() const {
    makeSamples();
    std::vector<std::int16_t> out(frames_ * 2);
    for (std::size_t f = 0; f < frames_; ++f) {
        if (format_ == Format::Int16) {
            out[2 * f] = ints_[f * channels_];
            // The last channel of the frame: for mono the same sample as the left side, for stereo
            // the right one (frame 3 reads 6 and 7).
            out[2 * f + 1] = ints_[f * channels_ + channels_ - 1];
            continue;
        }
        out[2 * f] = toInt16(floats_[f * channels_]);
        out[2 * f + 1] = toInt16(floats_[f * channels_ + channels_ - 1]);
    }
    return out;
}

}  // namespace engine
