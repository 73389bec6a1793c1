#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>
#include <tuple>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = glm::pi<float>();

void addQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void addTriangle(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {0.5f, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// A grid of rings around Y: `profile(t)` gives radius and height for t in 0..1 from bottom to top.
template <class Profile>
Mesh lathe(int rings, int sides, Profile profile) {
    Mesh m;
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / rings;
        const auto [radius, y, normalY] = profile(t);
        for (int s = 0; s <= sides; ++s) {
            const float a = 2 * kPi * s / sides;
            const glm::vec3 dir(std::sin(a), 0, std::cos(a));
            const glm::vec3 n = glm::normalize(
                dir * std::sqrt(std::max(0.f, 1 - normalY * normalY)) + glm::vec3(0, normalY, 0));
            m.vertices.push_back(
                {dir * radius + glm::vec3(0, y, 0), n, {static_cast<float>(s) / sides, t}});
        }
    }
    const auto row = static_cast<std::uint32_t>(sides + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < sides; ++s) {
            // Clockwise seen from outside, like every other shape: back faces are culled.
            const std::uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
        }
    }
    return m;
}

void addDisc(Mesh& m, float y, float radius, int sides, bool up) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    const glm::vec3 n(0, up ? 1 : -1, 0);
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= sides; ++s) {
        const float a = 2 * kPi * s / sides;
        m.vertices.push_back({{std::sin(a) * radius, y, std::cos(a) * radius},
                              n,
                              {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f}});
    }
    for (int s = 0; s < sides; ++s) {
        const std::uint32_t a = centre + 1 + s, b = a + 1;
        if (up) {
            m.indices.insert(m.indices.end(), {centre, a, b});
        } else {
            m.indices.insert(m.indices.end(), {centre, b, a});
        }
    }
}

// The same uneven number in -1..1 for the same point of a shape's grid, on every run.
float jitter(int i, int j, std::uint32_t salt) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 73856093u ^
                      static_cast<std::uint32_t>(j) * 19349663u ^ salt * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.f;
}

// A flat triangle mapped from above, so a ground texture runs across facets without seams.
void addGroundFacet(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    addTriangle(m, a, b, c);
    for (auto v = m.vertices.end() - 3; v != m.vertices.end(); ++v)
        v->uv = {v->position.x + 0.5f, v->position.z + 0.5f};
}

// A round wall of height 1 about Y, facing away from the axis or towards it.
void addWall(Mesh& m, float radius, int sides, bool outward) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (int s = 0; s <= sides; ++s) {
        const float a = 2 * kPi * s / sides;
        const glm::vec3 dir(std::sin(a), 0, std::cos(a));
        const glm::vec3 n = outward ? dir : -dir;
        const float u = static_cast<float>(s) / sides;
        m.vertices.push_back({dir * radius + glm::vec3(0, -0.5f, 0), n, {u, 0}});
        m.vertices.push_back({dir * radius + glm::vec3(0, 0.5f, 0), n, {u, 1}});
    }
    for (int s = 0; s < sides; ++s) {
        const std::uint32_t low = base + 2 * s, high = low + 1, nextLow = low + 2,
                            nextHigh = low + 3;
        if (outward) {
            m.indices.insert(m.indices.end(), {low, nextLow, high, nextLow, nextHigh, high});
        } else {
            m.indices.insert(m.indices.end(), {low, high, nextLow, nextLow, high, nextHigh});
        }
    }
}

// A flat ring between two radii at height y, facing up or down, wound like addDisc.
void addRing(Mesh& m, float y, float inner, float outer, int sides, bool up) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const glm::vec3 n(0, up ? 1 : -1, 0);
    for (int s = 0; s <= sides; ++s) {
        const float a = 2 * kPi * s / sides;
        const glm::vec3 dir(std::sin(a), 0, std::cos(a));
        m.vertices.push_back(
            {dir * inner + glm::vec3(0, y, 0), n, {static_cast<float>(s) / sides, 0}});
        m.vertices.push_back(
            {dir * outer + glm::vec3(0, y, 0), n, {static_cast<float>(s) / sides, 1}});
    }
    for (int s = 0; s < sides; ++s) {
        const std::uint32_t in = base + 2 * s, out = in + 1, nextIn = in + 2, nextOut = in + 3;
        if (up) {
            m.indices.insert(m.indices.end(), {in, out, nextOut, in, nextOut, nextIn});
        } else {
            m.indices.insert(m.indices.end(), {in, nextOut, out, in, nextIn, nextOut});
        }
    }
}

// A square bar of `thickness` from one point to another.
void addBar(Mesh& m, glm::vec3 from, glm::vec3 to, float thickness) {
    const glm::vec3 axis = to - from;
    const float length = glm::length(axis);
    if (length < 1e-6f)
        return;
    const glm::vec3 y = axis / length;
    const glm::vec3 across = std::abs(y.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    const glm::vec3 x = glm::normalize(glm::cross(across, y)) * (thickness * 0.5f);
    const glm::vec3 z = glm::normalize(glm::cross(x, y)) * (thickness * 0.5f);
    const glm::vec3 nx = glm::normalize(x), nz = glm::normalize(z);
    const glm::vec3 a = from, b = to;
    addQuad(m, a - x + z, a + x + z, b + x + z, b - x + z, nz);
    addQuad(m, a + x - z, a - x - z, b - x - z, b + x - z, -nz);
    addQuad(m, a + x + z, a + x - z, b + x - z, b + x + z, nx);
    addQuad(m, a - x - z, a - x + z, b - x + z, b - x - z, -nx);
}

}  // namespace

Mesh Primitives::box() {
    Mesh m;
    const float h = 0.5f;
    addQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    addQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    addQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    addQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    addQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    addQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return m;
}

// A sphere of the corner radius, cut into eight and pushed out to the corners; the normals of the
// sphere make the edges catch the sun the way a painted steel panel does.
Mesh Primitives::roundedBox(float radius, int segments) {
    radius = std::clamp(radius, 0.01f, 0.5f);
    const int n = std::max(1, segments) * 2 + 1;  // an odd grid so every face has a flat middle
    Mesh m;
    const float inner = 0.5f - radius;
    // Each face: a grid projected onto the rounded shape.
    const glm::vec3 axes[6][3] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    const int grid = n + 2;
    for (const auto& face : axes) {
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (int j = 0; j <= grid; ++j) {
            for (int i = 0; i <= grid; ++i) {
                const float u = static_cast<float>(i) / grid * 2 - 1;
                const float v = static_cast<float>(j) / grid * 2 - 1;
                const glm::vec3 p = face[0] * 0.5f + face[1] * (u * 0.5f) + face[2] * (v * 0.5f);
                const glm::vec3 core = glm::clamp(p, glm::vec3(-inner), glm::vec3(inner));
                glm::vec3 dir = p - core;
                if (glm::length(dir) < 1e-6f)
                    dir = face[0];
                const glm::vec3 normal = glm::normalize(dir);
                m.vertices.push_back(
                    {core + normal * radius, normal, {u * 0.5f + 0.5f, v * 0.5f + 0.5f}});
            }
        }
        const auto row = static_cast<std::uint32_t>(grid + 1);
        for (int j = 0; j < grid; ++j) {
            for (int i = 0; i < grid; ++i) {
                const std::uint32_t a = base + j * row + i, b = a + 1, c = a + row, d = c + 1;
                m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
            }
        }
    }
    return m;
}

Mesh Primitives::cylinder(int sides) {
    Mesh m = lathe(1, sides, [](float t) { return std::tuple(0.5f, t - 0.5f, 0.f); });
    addDisc(m, 0.5f, 0.5f, sides, true);
    addDisc(m, -0.5f, 0.5f, sides, false);
    return m;
}

// Walls and rims are wound outward from the solid, so culled back faces never hide the pipe.
Mesh Primitives::tube(float inner, int sides) {
    const float bore = std::clamp(inner, 0.05f, 0.95f) * 0.5f;
    Mesh m;
    addWall(m, 0.5f, sides, true);
    addWall(m, bore, sides, false);
    addRing(m, 0.5f, bore, 0.5f, sides, true);
    addRing(m, -0.5f, bore, 0.5f, sides, false);
    return m;
}

Mesh Primitives::cone(int sides) {
    const float slope = 0.5f / std::sqrt(1.25f);  // normal's Y for radius 0.5 over height 1
    Mesh m =
        lathe(1, sides, [slope](float t) { return std::tuple(0.5f * (1 - t), t - 0.5f, slope); });
    addDisc(m, -0.5f, 0.5f, sides, false);
    return m;
}

Mesh Primitives::sphere(int rings, int sides) {
    return lathe(rings, sides, [](float t) {
        const float a = kPi * (t - 0.5f);
        return std::tuple(0.5f * std::cos(a), 0.5f * std::sin(a), std::sin(a));
    });
}

// Height 2 and diameter 1, like a standing figure: a cylinder of height 1 between two half-spheres.
Mesh Primitives::capsule(int rings, int sides) {
    const int total = rings * 2 + 1;
    return lathe(total, sides, [rings, total](float t) {
        const float r = t * total;
        if (r <= rings) {
            const float a = kPi * 0.5f * (r / rings - 1);
            return std::tuple(0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a), std::sin(a));
        }
        if (r >= rings + 1) {
            const float a = kPi * 0.5f * ((r - rings - 1) / rings);
            return std::tuple(0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a), std::sin(a));
        }
        return std::tuple(0.5f, r - rings - 0.5f, 0.f);
    });
}

Mesh Primitives::wedge() {
    Mesh m;
    const float h = 0.5f;
    addQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    addQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    addQuad(m, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, -h},
            glm::normalize(glm::vec3(0, 1, 1)));
    addTriangle(m, {h, -h, -h}, {h, h, -h}, {h, -h, h});
    addTriangle(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, -h});
    return m;
}

Mesh Primitives::plane(int cells) {
    Mesh m;
    cells = std::max(1, cells);
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
            m.vertices.push_back({{u - 0.5f, 0, 0.5f - v}, {0, 1, 0}, {u, v}});
        }
    }
    const auto row = static_cast<std::uint32_t>(cells + 1);
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const std::uint32_t a = j * row + i, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
        }
    }
    return m;
}

// The outline runs round the loop from the top of the rear end: the two straights and the two
// half circles of the ends; each point is a ring of two vertices, one at each side.
Mesh Primitives::loop(float lengthPerHeight, int endSegments) {
    Mesh m;
    const float ry = 0.5f, rz = 0.5f / std::max(lengthPerHeight, 1.f);
    const float centre = 0.5f - rz;
    std::vector<std::pair<glm::vec2, glm::vec2>> outline;  // (y, z) point and its normal
    for (int end = 0; end < 2; ++end) {
        const float zc = end == 0 ? centre : -centre;
        for (int i = 0; i <= endSegments; ++i) {
            const float a = kPi * (end + static_cast<float>(i) / endSegments);
            const glm::vec2 dir(std::cos(a), std::sin(a));  // starts at the top of the front end
            // The ellipse's own normal here becomes the circle's once the loop is scaled.
            outline.push_back(
                {{dir.x * ry, zc + dir.y * rz}, glm::normalize(dir / glm::vec2(ry, rz))});
        }
    }
    const auto n = static_cast<std::uint32_t>(outline.size());
    for (std::uint32_t i = 0; i <= n; ++i) {
        const auto& [p, normal] = outline[i % n];
        const float v = static_cast<float>(i) / n;
        for (float x : {-0.5f, 0.5f})
            m.vertices.push_back({{x, p.x, p.y}, {0, normal.x, normal.y}, {x + 0.5f, v * 4.f}});
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t a = i * 2, b = a + 1, c = a + 2, d = a + 3;
        m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
    for (float x : {-0.5f, 0.5f}) {
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (const auto& [p, normal] : outline)
            m.vertices.push_back(
                {{x, p.x, p.y}, {x < 0 ? -1.f : 1.f, 0, 0}, {p.y + 0.5f, p.x + 0.5f}});
        for (std::uint32_t i = 1; i + 1 < n; ++i) {
            if (x < 0)
                m.indices.insert(m.indices.end(), {base, base + i + 1, base + i});
            else
                m.indices.insert(m.indices.end(), {base, base + i, base + i + 1});
        }
    }
    return m;
}

Mesh Primitives::lattice(int bays) {
    Mesh m;
    bays = std::max(1, bays);
    const float c = 0.44f, chord = 0.12f, brace = 0.06f;
    const glm::vec2 corners[4] = {{-c, -c}, {c, -c}, {c, c}, {-c, c}};
    for (const auto& k : corners)
        addBar(m, {k.x, -0.5f, k.y}, {k.x, 0.5f, k.y}, chord);
    for (int face = 0; face < 4; ++face) {
        const glm::vec2 a = corners[face], b = corners[(face + 1) % 4];
        for (int i = 0; i < bays; ++i) {
            const float y0 = -0.5f + static_cast<float>(i) / bays;
            const float y1 = -0.5f + static_cast<float>(i + 1) / bays;
            const glm::vec2 from = i % 2 ? a : b, to = i % 2 ? b : a;
            addBar(m, {from.x, y0, from.y}, {to.x, y1, to.y}, brace);
        }
    }
    return m;
}

Mesh Primitives::hopper(float bottom) {
    Mesh m;
    const float t = 0.5f, b = std::clamp(bottom, 0.05f, 1.f) * 0.5f, wall = 0.02f;
    for (int side = 0; side < 4; ++side) {
        // The wall facing +Z, turned a quarter at a time.
        const float ca = std::cos(side * kPi * 0.5f), sa = std::sin(side * kPi * 0.5f);
        auto turn = [&](glm::vec3 p) {
            return glm::vec3(p.x * ca + p.z * sa, p.y, -p.x * sa + p.z * ca);
        };
        const glm::vec3 out = glm::normalize(turn({0, t - b, 1}));
        for (float inset : {0.f, wall}) {
            const glm::vec3 p0 = turn({-b + inset, -0.5f, b - inset}),
                            p1 = turn({b - inset, -0.5f, b - inset});
            const glm::vec3 p2 = turn({t - inset, 0.5f, t - inset}),
                            p3 = turn({-t + inset, 0.5f, t - inset});
            if (inset == 0.f)
                addQuad(m, p0, p1, p2, p3, out);
            else
                addQuad(m, p1, p0, p3, p2, -out);
        }
    }
    return m;
}

// An icosahedron with each corner pulled in or out by a fixed amount, then squashed a little so
// it lies like a stone rather than stands like a die.
Mesh Primitives::boulder() {
    const float g = (1.f + std::sqrt(5.f)) * 0.5f;
    std::vector<glm::vec3> p = {{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0},
                                {0, -1, g}, {0, 1, g}, {0, -1, -g}, {0, 1, -g},
                                {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
    const float bumps[12] = {1.f,  0.86f, 0.93f, 1.08f, 0.9f,  1.05f,
                             1.1f, 0.88f, 0.97f, 1.02f, 0.92f, 1.06f};
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = glm::normalize(p[i]) * bumps[i] * glm::vec3(1.f, 0.78f, 1.f);
    const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                              {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                              {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                              {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& q : p)
        lo = glm::min(lo, q), hi = glm::max(hi, q);
    const glm::vec3 mid = (lo + hi) * 0.5f, size = hi - lo;
    for (auto& q : p)
        q = (q - mid) / size;  // one unit across each way, centred
    Mesh m;
    for (const auto& f : faces)
        addTriangle(m, p[f[0]], p[f[1]], p[f[2]]);
    return m;
}

// A point of the heap's polar grid: ring 0 is the crown, the last ring the foot on the ground.
// The crown is broad and the flanks steepen towards the foot, as dumped earth settles; lumps
// break up the slopes and the foot wanders in and out.
static glm::vec3 heapPoint(int ring, int side, int rings, int sides) {
    const float t = static_cast<float>(ring) / rings;
    const float a = 2 * kPi * side / sides;
    const float outline = 1.f + 0.1f * std::sin(3 * a + 0.7f) + 0.06f * std::sin(5 * a + 2.1f);
    // 1.22 is the widest the outline and the jitter together can reach: the heap stays 1 across.
    const float radius = 0.5f / 1.22f * t * outline * (1.f + 0.05f * jitter(ring, side, 1));
    const bool slope = ring > 0 && ring < rings;
    const float lumps = slope ? 0.06f * jitter(ring, side, 2) : 0.f;
    const float height = std::min(1.f, 1.f - std::pow(t, 2.5f) + lumps);
    return {std::sin(a) * radius, height - 0.5f, std::cos(a) * radius};
}

// Facets wound to face up: each ring runs anticlockwise seen from above.
Mesh Primitives::heap(int rings, int sides) {
    rings = std::max(2, rings);
    sides = std::max(5, sides);
    Mesh m;
    const auto at = [&](int r, int s) { return heapPoint(r, s % sides, rings, sides); };
    for (int s = 0; s < sides; ++s)
        addGroundFacet(m, at(0, 0), at(1, s), at(1, s + 1));
    for (int r = 1; r < rings; ++r) {
        for (int s = 0; s < sides; ++s) {
            const glm::vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s), d = at(r + 1, s + 1);
            // The diagonals lean either way, so the facets do not line up into rings.
            if (jitter(r, s, 3) > 0) {
                addGroundFacet(m, a, c, d), addGroundFacet(m, a, d, b);
            } else {
                addGroundFacet(m, a, c, b), addGroundFacet(m, b, c, d);
            }
        }
    }
    return m;
}

std::shared_ptr<const Mesh> Primitives::shared(std::string_view name) {
    static const std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes = {
        {"box", std::make_shared<Mesh>(box())},
        {"roundedBox", std::make_shared<Mesh>(roundedBox())},
        {"cylinder", std::make_shared<Mesh>(cylinder())},
        {"tube", std::make_shared<Mesh>(tube())},
        {"cone", std::make_shared<Mesh>(cone())},
        {"sphere", std::make_shared<Mesh>(sphere())},
        {"capsule", std::make_shared<Mesh>(capsule())},
        {"wedge", std::make_shared<Mesh>(wedge())},
        {"plane", std::make_shared<Mesh>(plane(1))},
        {"track", std::make_shared<Mesh>(track())},
        {"belt", std::make_shared<Mesh>(belt())},
        {"lattice", std::make_shared<Mesh>(lattice())},
        {"hopper", std::make_shared<Mesh>(hopper())},
        {"boulder", std::make_shared<Mesh>(boulder())},
        {"heap", std::make_shared<Mesh>(heap())},
        // Few-sided versions for the small parts of the park's crowds (legs, heads, tails), of
        // which a whole park has hundreds: a tenth to a third of the triangles.
        {"lowCylinder", std::make_shared<Mesh>(cylinder(8))},
        {"lowSphere", std::make_shared<Mesh>(sphere(6, 10))},
        {"lowCapsule", std::make_shared<Mesh>(capsule(2, 10))},
    };
    auto it = meshes.find(name);
    return it == meshes.end() ? nullptr : it->second;
}

namespace {

// A round shared shape's simpler copies: the middle one for a part a few dozen pixels across,
// the coarse one for a few pixels (and for the shadow map).
struct SimplerCopies {
    std::shared_ptr<const Mesh> middle, coarse;
};

const std::map<const Mesh*, SimplerCopies>& simplerCopies() {
    static const std::map<const Mesh*, SimplerCopies> copies = [] {
        auto made = [](Mesh m) { return std::make_shared<const Mesh>(std::move(m)); };
        std::map<const Mesh*, SimplerCopies> list = {
            {Primitives::shared("roundedBox").get(),
             {made(Primitives::roundedBox(0.15f, 1)), Primitives::shared("box")}},
            {Primitives::shared("cylinder").get(),
             {made(Primitives::cylinder(16)), made(Primitives::cylinder(12))}},
            {Primitives::shared("cone").get(),
             {made(Primitives::cone(16)), made(Primitives::cone(12))}},
            {Primitives::shared("sphere").get(),
             {made(Primitives::sphere(8, 16)), made(Primitives::sphere(6, 12))}},
            {Primitives::shared("capsule").get(),
             {made(Primitives::capsule(4, 16)), made(Primitives::capsule(3, 12))}},
        };
        // The middle copy's own coarse copy is the original's.
        std::vector<std::pair<const Mesh*, SimplerCopies>> middles;
        for (const auto& [original, c] : list)
            middles.push_back({c.middle.get(), {c.middle, c.coarse}});
        list.insert(middles.begin(), middles.end());
        return list;
    }();
    return copies;
}

}  // namespace

const Mesh& Primitives::coarseCopy(const Mesh& mesh) {
    const auto& copies = simplerCopies();
    auto it = copies.find(&mesh);
    return it == copies.end() ? mesh : *it->second.coarse;
}

const Mesh& Primitives::copyForSize(const Mesh& mesh, float radiusPixels) {
    const auto& copies = simplerCopies();
    auto it = copies.find(&mesh);
    if (it == copies.end() || radiusPixels >= kMiddleBelowPixels)
        return mesh;
    return radiusPixels < kCoarseBelowPixels ? *it->second.coarse : *it->second.middle;
}

bool Primitives::known(std::string_view name) {
    return shared(name) != nullptr;
}

}  // namespace engine
