// parkbuilder-icon: draws the game's icon, a yellow excavator on a green hill under the day sky,
// in the colours of the game's own materials, as PNG files at the sizes a desktop asks for.
//
//   parkbuilder-icon ASSET_DIR OUT_DIR SIZE...   writes OUT_DIR/animal-park-builder-SIZE.png

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/io/JsonFile.h"

namespace {

namespace fs = std::filesystem;

// A colour with channels in 0..1, opaque black unless set.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

// Blends all four channels linearly: t = 0 gives x and t = 1 gives y. t is not clamped, so callers
// keep it within 0..1.
Rgba mix(const Rgba& x, const Rgba& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

// "#RRGGBB" or [r, g, b(, a)] in 0..1, as the material files write colours.
bool colourFrom(const engine::Json& j, Rgba& out) {
    if (j.is_array() && j.size() >= 3) {
        // A fourth number is accepted but not used; both notations give an opaque colour.
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), 1.f};
        return true;
    }
    if (!j.is_string())
        return false;
    const std::string hex = j.get<std::string>();
    if (hex.size() < 7 || hex[0] != '#')
        return false;
    // Reads the i-th pair of hex digits after the '#'. In "#FF8000", byte(1) takes "80", which is
    // 128 / 255, about 0.502.
    auto byte = [&](int i) { return std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.f; };
    out = {byte(0), byte(1), byte(2), 1.f};
    return true;
}

// The game's palette, read from its materials and textures so the icon follows their look.
struct Palette {
    Rgba skyTop, skyHorizon, sun, grass, grassDark, paint, dark, steel, glass;
};

// Follows `keys` down through nested objects and reads the colour found at the end. On failure it
// returns false with a message in `error` that names the file and, for a missing or malformed
// entry, the key.
bool readColour(const fs::path& assets, const std::string& file,
                const std::vector<std::string>& keys, Rgba& out, std::string& error) {
    auto doc = engine::readJsonFile(assets / file, error);
    if (!doc)
        return false;
    // Points into `doc`, which therefore has to stay alive until the colour has been read.
    const engine::Json* at = &*doc;
    for (const std::string& k : keys) {
        if (!at->contains(k)) {
            error = (assets / file).string() + ": no \"" + k + "\"";
            return false;
        }
        at = &(*at)[k];
    }
    if (!colourFrom(*at, out)) {
        error = (assets / file).string() + ": \"" + keys.back() + "\" is not a colour";
        return false;
    }
    return true;
}

bool readPalette(const fs::path& assets, Palette& p, std::string& error) {
    // The && chain stops at the first failure, so `error` describes that entry and the later
    // colours keep their defaults.
    return readColour(assets, "materials/sky_day.json", {"colors", "_TopColor"}, p.skyTop, error) &&
           readColour(assets, "materials/sky_day.json", {"colors", "_HorizonColor"}, p.skyHorizon,
                      error) &&
           readColour(assets, "materials/sky_day.json", {"colors", "_SunColor"}, p.sun, error) &&
           readColour(assets, "textures/grass.json", {"colorB"}, p.grass, error) &&
           readColour(assets, "textures/grass.json", {"colorA"}, p.grassDark, error) &&
           readColour(assets, "materials/machine_yellow.json", {"color"}, p.paint, error) &&
           readColour(assets, "materials/machine_dark.json", {"color"}, p.dark, error) &&
           readColour(assets, "materials/bucket_steel.json", {"color"}, p.steel, error) &&
           readColour(assets, "materials/glass.json", {"color"}, p.glass, error);
}

// Shapes in the unit square, y downwards.
using Inside = std::function<bool(float x, float y)>;

// Clamps the point to the box shrunk by the radius and tests its distance from there, which rounds
// the corners. With the icon's plate (0.03 to 0.97, radius 0.2), the point (0.05, 0.05) clamps to
// (0.23, 0.23); the squared distance 0.065 exceeds 0.04, so it is outside. Each side must be at
// least twice the radius, because std::clamp needs its lower bound not to exceed its upper one.
Inside roundedBox(float x0, float y0, float x1, float y1, float radius) {
    return [=](float x, float y) {
        const float cx = std::clamp(x, x0 + radius, x1 - radius);
        const float cy = std::clamp(y, y0 + radius, y1 - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

Inside circle(float cx, float cy, float radius) {
    return [=](float x, float y) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

// A thick line with round ends: the boom and the stick.
Inside capsule(float ax, float ay, float bx, float by, float radius) {
    return [=](float x, float y) {
        const float dx = bx - ax, dy = by - ay;
        // Position of the nearest point on the line, 0 at a and 1 at b. The clamp holds it between
        // the ends, which makes them round. The two ends must differ, or this divides zero by
        // zero.
        const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.f, 1.f);
        const float px = ax + t * dx - x, py = ay + t * dy - y;
        return px * px + py * py <= radius * radius;
    };
}

// A convex polygon, corners in either turning order: the bucket.
Inside polygon(std::vector<std::pair<float, float>> corners) {
    return [corners](float x, float y) {
        int sign = 0;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const auto [ax, ay] = corners[i];
            const auto [bx, by] = corners[(i + 1) % corners.size()];
            // The sign tells on which side of the edge the point lies. A point inside is on the
            // same side of every edge, whichever way the corners turn. Zero means on the edge's
            // line and is left out of the vote, so the border counts as inside.
            const float cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
            const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
            if (s != 0 && sign != 0 && s != sign)
                return false;
            if (s != 0)
                sign = s;
        }
        return true;
    };
}

struct Layer {
    Inside inside;
    std::function<Rgba(float x, float y)> paint;
};

// Lists the shapes from back to front; a later one covers those before it. The rounded plate must
// stay first, because sample() also uses it as the outline of the whole icon.
std::vector<Layer> picture(const Palette& p) {
    auto flat = [](Rgba c) { return [c](float, float) { return c; }; };
    const Rgba shade = mix(p.paint, p.dark, 0.35f);
    const Rgba glass = mix(p.skyHorizon, p.glass, 0.6f);
    // The hill is a circle centred far below the picture: 1.45 - 0.8 puts its top at y = 0.65, so
    // it rises above the grass strip that begins at 0.76.
    return {
        {roundedBox(0.03f, 0.03f, 0.97f, 0.97f, 0.2f),
         [=](float, float y) {
             // The sky reaches the horizon colour at y = 0.7 and keeps it below; at y = 0.35 it is
             // an even mix.
             return mix(p.skyTop, p.skyHorizon, std::clamp(y / 0.7f, 0.f, 1.f));
         }},
        {circle(0.21f, 0.22f, 0.1f), flat(p.sun)},
        {circle(0.25f, 1.45f, 0.8f), flat(p.grassDark)},
        {[](float, float y) { return y >= 0.76f; }, flat(p.grass)},
        // The excavator: tracks, house, cab with its window, boom, stick and bucket.
        {roundedBox(0.12f, 0.70f, 0.60f, 0.82f, 0.06f), flat(p.dark)},
        {roundedBox(0.17f, 0.73f, 0.55f, 0.79f, 0.03f), flat(mix(p.dark, p.steel, 0.6f))},
        {roundedBox(0.15f, 0.55f, 0.55f, 0.71f, 0.03f), flat(p.paint)},
        {roundedBox(0.15f, 0.66f, 0.55f, 0.71f, 0.02f), flat(shade)},
        {roundedBox(0.33f, 0.36f, 0.54f, 0.58f, 0.03f), flat(p.paint)},
        {roundedBox(0.37f, 0.40f, 0.50f, 0.52f, 0.02f), flat(glass)},
        {capsule(0.50f, 0.58f, 0.71f, 0.30f, 0.045f), flat(p.paint)},
        {capsule(0.71f, 0.30f, 0.83f, 0.55f, 0.035f), flat(shade)},
        {polygon({{0.76f, 0.55f}, {0.90f, 0.53f}, {0.88f, 0.67f}, {0.77f, 0.64f}}), flat(p.steel)},
    };
}

// Colour at one point: the last layer containing it wins outright, with no blending between
// layers. The list must not be empty, since its front is read as the mask.
Rgba sample(const std::vector<Layer>& layers, float x, float y) {
    Rgba c{0, 0, 0, 0};
    for (const Layer& l : layers) {
        if (l.inside(x, y))
            c = l.paint(x, y);
    }
    // Nothing is drawn outside the plate: its corners stay clear.
    if (!layers.front().inside(x, y))
        c.a = 0.f;
    return c;
}

// 4 x 4 samples a pixel, so the small sizes keep smooth edges.
std::vector<unsigned char> render(const std::vector<Layer>& layers, int size) {
    constexpr int kSamples = 4;
    // The cast comes first so that the product is computed in size_t and not in int.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int s = 0; s < kSamples * kSamples; ++s) {
                // Splits s into a column and a row of the 4 x 4 grid and aims at the middle of
                // each cell. For s = 5 both are 1, an offset of 1.5 / 4 = 0.375 of a pixel.
                const float x = (px + (s % kSamples + 0.5f) / kSamples) / size;
                const float y = (py + (s / kSamples + 0.5f) / kSamples) / size;
                const Rgba c = sample(layers, x, y);
                // Weighting by alpha keeps clear samples from adding their colour to the sum.
                r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
            }
            unsigned char* out = &pixels[(static_cast<std::size_t>(py) * size + px) * 4];
            const float n = kSamples * kSamples;
            // Colour is averaged over the covered samples only, so edges do not darken.
            auto channel = [&](float sum) {
                // With 8 of 16 samples covered by full red, the sum and `a` are both 8, so red
                // stays 255 while alpha becomes 128. A pixel with no covered sample has a = 0 and
                // gets black instead of a division by zero.
                return static_cast<unsigned char>(std::lround(255.f * (a > 0 ? sum / a : 0.f)));
            };
            out[0] = channel(r), out[1] = channel(g), out[2] = channel(b);
            out[3] = static_cast<unsigned char>(std::lround(255.f * a / n));
        }
    }
    return pixels;
}

}  // namespace

// Reads the palette once, builds the layers once and renders them anew for each size. Returns 2
// for wrong arguments and 1 when a colour cannot be read or an image cannot be written.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: parkbuilder-icon ASSET_DIR OUT_DIR SIZE...\n");
        return 2;
    }
    Palette palette;
    std::string error;
    if (!readPalette(argv[1], palette, error)) {
        std::fprintf(stderr, "parkbuilder-icon: %s\n", error.c_str());
        return 1;
    }
    const auto layers = picture(palette);
    const fs::path out = argv[2];
    fs::create_directories(out);
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // Text that is not a number becomes 0 in atoi and is turned away here too. Sizes are
        // handled one by one, so images for earlier arguments have already been written when a bad
        // one ends the run.
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "parkbuilder-icon: size %s is not 8-1024\n", argv[i]);
            return 2;
        }
        const auto pixels = render(layers, size);
        const fs::path file = out / ("animal-park-builder-" + std::to_string(size) + ".png");
        // The last argument is the length of a row in bytes: four per pixel with no padding, as
        // render() lays them out. A result of 0 means the write failed.
        if (!stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4)) {
            std::fprintf(stderr, "parkbuilder-icon: could not write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
