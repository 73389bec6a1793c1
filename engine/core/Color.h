/*
 * Holds a colour as four floats, opaque white by default; fromBytes() divides each byte by 255, so
 * 51 becomes 0.2.
 */
#pragma once

#include <cstdint>

namespace engine {

// Linear RGBA, each 0..1.
struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;

    static constexpr Color fromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                     std::uint8_t a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    bool operator==(const Color&) const = default;
};

}  // namespace engine
