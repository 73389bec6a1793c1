/*
 * Makes RGBA8 textures from JSON descriptions. generate validates the description, finds the
 * shading function for its kind and wraps both in a paint closure; pixels() runs that closure when
 * the buffer is empty, and releasePixels() empties it again. The shading functions map u and v to
 * a colour, and their randomness comes from a seeded hash, so repainting gives the same picture.
 */
#include "engine/render/Texture.h"

#include "engine/io/JsonFile.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <map>

namespace engine {
namespace {

using Json = nlohmann::json;

// Takes an array of three or four numbers, used as they are, or a string of the form #RRGGBB or
// #RRGGBBAA. Alpha defaults to 1. A missing key, another type or a malformed string quietly gives
// the fallback.
glm::vec4 colorOf(const Json& d, const char* key, glm::vec4 fallback) {
    if (!d.contains(key))
        return fallback;
    const Json& v = d[key];
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                v.size() == 4 ? v[3].get<float>() : 1.f};
    }
    if (!v.is_string())
        return fallback;
    const std::string s = v.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        return fallback;
    // Checked before parsing because std::stoi throws when it finds no digits and would stop
    // silently at a bad second one.
    if (s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        return fallback;
    // For "#FFC629", byte(1) reads "C6", which is 198, and returns about 0.776.
    auto byte = [&](int i) { return std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16) / 255.f; };
    return {byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 1.f};
}

// Value noise that tiles over the texture, so scrolled and repeated surfaces show no seams.
float hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow, which signed arithmetic may not do, so large or
    // negative inputs still hash the same way each time.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 static_cast<unsigned>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.f;
}

float tiledNoise(float u, float v, int cells, int seed) {
    const float x = u * cells, y = v * cells;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    auto at = [&](int i, int j) {
        // The double modulo also wraps negative indices: with 8 cells, -1 becomes 7 and 8 becomes
        // 0. The right edge thus blends towards the same values the left edge starts from.
        return hash((i % cells + cells) % cells, (j % cells + cells) % cells, seed);
    };
    // Smoothed weights have zero slope at both ends of a cell, which avoids visible creases along
    // the lattice lines.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = glm::mix(at(x0, y0), at(x0 + 1, y0), sx);
    const float b = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), sx);
    return glm::mix(a, b, sy);
}

// Adds four layers, each with twice the cells and half the strength of the one before. Cell counts
// stay whole, so the sum still tiles, and dividing by the total weight of 1.875 keeps it within
// 0..1.
float fractalNoise(float u, float v, int cells, int seed) {
    float sum = 0, weight = 0, amp = 1;
    for (int octave = 0; octave < 4; ++octave) {
        sum += tiledNoise(u, v, cells << octave, seed + octave) * amp;
        weight += amp;
        amp *= 0.5f;
    }
    return sum / weight;
}

// Distances to the nearest and the second nearest of one jittered point per cell, tiling.
glm::vec2 cellDistances(float u, float v, int cells, int seed) {
    const float x = u * cells, y = v * cells;
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    // Larger than any distance the search can meet: a point in the 3 by 3 neighbourhood is less
    // than 2 cells away on each axis.
    float nearest = 9.f, second = 9.f;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const int gx = cx + i, gy = cy + j;
            // The hash uses the wrapped cell while the position uses the unwrapped one. A
            // neighbour across the edge therefore has the same jitter as its twin on the far side,
            // yet its true distance from here.
            const int wx = (gx % cells + cells) % cells, wy = (gy % cells + cells) % cells;
            const float px = gx + 0.15f + 0.7f * hash(wx, wy, seed);
            const float py = gy + 0.15f + 0.7f * hash(wx, wy, seed + 17);
            const float d = std::hypot(px - x, py - y);
            if (d < nearest) {
                second = nearest;
                nearest = d;
            } else if (d < second) {
                second = d;
            }
        }
    }
    return {nearest, second};
}

// What a shading function may read from the description. cells must be at least 1, since the noise
// functions take a modulo by it; generate enforces that.
struct Params {
    glm::vec4 a, b;
    int cells;
    int seed;
    float amount;
};

using Shade = std::function<glm::vec4(float u, float v, const Params&)>;

// Built on first use and never changed afterwards, so a reference to an entry stays valid while
// textures painted later still hold it.
const std::map<std::string, Shade>& shaders() {
    static const std::map<std::string, Shade> kinds = {
        {"solid", [](float, float, const Params& p) { return p.a; }},
        {"noise",
         [](float u, float v, const Params& p) {
             return glm::mix(p.a, p.b, fractalNoise(u, v, p.cells, p.seed));
         }},
        {"checker",
         [](float u, float v, const Params& p) {
             const int cx = static_cast<int>(u * p.cells), cy = static_cast<int>(v * p.cells);
             return ((cx + cy) & 1) ? p.b : p.a;
         }},
        // Diagonal hazard stripes, the mark of a construction site.
        {"stripes",
         [](float u, float v, const Params& p) {
             // u + v is constant along a diagonal, and each unit of the product holds one stripe
             // of A and one of B: with 8 cells, u = v = 0.1 gives 1.6, so 0.6, which is B.
             const float s = std::fmod((u + v) * p.cells, 1.f);
             return s < 0.5f ? p.a : p.b;
         }},
        {"dirt",
         [](float u, float v, const Params& p) {
             const float n = fractalNoise(u, v, p.cells, p.seed);
             const float pebbles =
                 hash(static_cast<int>(u * 128), static_cast<int>(v * 128), p.seed);
             glm::vec4 c = glm::mix(p.a, p.b, n);
             // Roughly three squares in a hundred are darkened. The added 0.3 alpha makes up for
             // the scaling, so an opaque colour stays opaque.
             return pebbles > 0.97f ? c * 0.7f + glm::vec4(0, 0, 0, 0.3f) : c;
         }},
        {"grass",
         [](float u, float v, const Params& p) {
             const float n = fractalNoise(u, v, p.cells, p.seed);
             // Cells are four times longer along V than along U, which makes the grain look like
             // blades.
             const float blade = hash(static_cast<int>(u * 256), static_cast<int>(v * 64), p.seed);
             return glm::mix(p.a, p.b, glm::clamp(n * 0.8f + blade * 0.3f, 0.f, 1.f));
         }},
        {"asphalt",
         [](float u, float v, const Params& p) {
             const float grit = hash(static_cast<int>(u * 256), static_cast<int>(v * 256), p.seed);
             const float n = fractalNoise(u, v, p.cells, p.seed);
             return glm::mix(p.a, p.b, glm::clamp(n * 0.6f + grit * 0.4f, 0.f, 1.f));
         }},
        // Zebra hide: wavering bands across V (round a body lying along its length).
        {"bands",
         [](float u, float v, const Params& p) {
             // Both terms repeat over U, the sine after two whole waves, so the bands meet at the
             // left and right edges.
             const float wobble = 0.35f * (tiledNoise(u, v, 4, p.seed) - 0.5f) +
                                  0.08f * std::sin(u * 6.2831853f * 2.f);
             // The wobble can reach about -0.25 and std::fmod keeps the sign of its argument;
             // adding 8 whole periods keeps it positive without moving the bands.
             const float s = std::fmod(v * p.cells + wobble + 8.f, 1.f);
             return s < 0.45f ? p.a : p.b;
         }},
        // Giraffe hide: patches of B parted by light lines of A.
        {"patches",
         [](float u, float v, const Params& p) {
             const glm::vec2 d = cellDistances(u, v, p.cells, p.seed);
             // The two distances become equal on the border between two patches, so a small
             // difference marks the line between them.
             if (d.y - d.x < 0.12f)
                 return p.a;
             const float shade = 1.f - 0.2f * tiledNoise(u, v, p.cells, p.seed + 3);
             return glm::vec4(glm::vec3(p.b) * shade, p.b.a);
         }},
        // A road lane: dark asphalt, solid edge lines and a dashed centre line along V.
        {"roadMarkings",
         [](float u, float v, const Params& p) {
             const float grit = hash(static_cast<int>(u * 256), static_cast<int>(v * 256), p.seed);
             const glm::vec4 road = glm::mix(p.a, p.a * 1.25f, grit);
             const bool edge = u < 0.06f || u > 0.94f;
             const bool centre = std::abs(u - 0.5f) < 0.025f && std::fmod(v * p.cells, 1.f) < 0.5f;
             // Scaling A by up to 1.25 scales its alpha as well, so the road's alpha is set back
             // to 1.
             return (edge || centre) ? p.b : glm::vec4(road.r, road.g, road.b, 1.f);
         }},
    };
    return kinds;
}

}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {}

Texture::Texture(int width, int height, Paint paint)
    : width_(width), height_(height), paint_(std::move(paint)) {}

// The returned reference is to the texture's own buffer, which releasePixels() may empty, so
// callers should not keep it past that call.
const std::vector<std::uint8_t>& Texture::pixels() const {
    if (rgba_.empty() && paint_)
        rgba_ = paint_();
    return rgba_;
}

// Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
// Pixels handed to the constructor stay, as nothing could paint them again.
void Texture::releasePixels() const {
    if (paint_)
        std::vector<std::uint8_t>().swap(rgba_);
}

std::shared_ptr<Texture> Texture::generate(const nlohmann::json& d, std::string& error) {
    if (!d.is_object() || !d.contains("kind") || !d["kind"].is_string()) {
        error = "a texture needs a \"kind\"";
        return nullptr;
    }
    const std::string kind = d["kind"].get<std::string>();
    auto it = shaders().find(kind);
    if (it == shaders().end()) {
        error = "unknown texture kind \"" + kind + "\"";
        return nullptr;
    }
    int size = 128, cells = 8, seed = 1;
    if (!readMember(d, "size", size, error) || !readMember(d, "cells", cells, error) ||
        !readMember(d, "seed", seed, error))
        return nullptr;
    if (size < 1 || size > 2048) {
        error = "texture size must be 1..2048";
        return nullptr;
    }
    const Params p{colorOf(d, "colorA", glm::vec4(1)), colorOf(d, "colorB", glm::vec4(0, 0, 0, 1)),
                   std::max(1, cells), seed, d.value("amount", 1.f)};
    const Shade& shade = it->second;
    // Size and parameters are copied because painting may happen long after the description is
    // gone; shade can be a reference since the table is static.
    auto paint = [size, p, &shade] {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Sampling at pixel centres keeps u and v strictly between 0 and 1: at size 128
                // they run from about 0.004 to 0.996. The clamp keeps brightened colours from
                // overflowing a byte.
                const glm::vec4 c = glm::clamp(shade((x + 0.5f) / size, (y + 0.5f) / size, p),
                                               glm::vec4(0), glm::vec4(1));
                std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
                for (int i = 0; i < 4; ++i)
                    px[i] = static_cast<std::uint8_t>(std::lround(c[i] * 255));
            }
        }
        return rgba;
    };
    auto texture = std::make_shared<Texture>(size, size, Texture::Paint(paint));
    texture->smooth = d.value("smooth", kind != "checker");
    return texture;
}

// Every caller shares one instance, so a change to its settings shows wherever it is used.
std::shared_ptr<Texture> Texture::white() {
    static auto texture = [] {
        auto t = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
        t->setAssetPath("builtin/white");
        return t;
    }();
    return texture;
}

}  // namespace engine
