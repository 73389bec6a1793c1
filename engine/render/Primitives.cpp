#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>
#include <tuple>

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
            const std::uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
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

std::shared_ptr<const Mesh> Primitives::shared(std::string_view name) {
    static const std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes = {
        {"box", std::make_shared<Mesh>(box())},
        {"roundedBox", std::make_shared<Mesh>(roundedBox())},
        {"cylinder", std::make_shared<Mesh>(cylinder())},
        {"cone", std::make_shared<Mesh>(cone())},
        {"sphere", std::make_shared<Mesh>(sphere())},
        {"capsule", std::make_shared<Mesh>(capsule())},
        {"wedge", std::make_shared<Mesh>(wedge())},
        {"plane", std::make_shared<Mesh>(plane(1))},
        // Few-sided versions for the small parts of the park's crowds (legs, heads, tails), of
        // which a whole park has hundreds: a tenth to a third of the triangles.
        {"lowCylinder", std::make_shared<Mesh>(cylinder(8))},
        {"lowSphere", std::make_shared<Mesh>(sphere(6, 10))},
        {"lowCapsule", std::make_shared<Mesh>(capsule(2, 10))},
    };
    auto it = meshes.find(name);
    return it == meshes.end() ? nullptr : it->second;
}

bool Primitives::known(std::string_view name) {
    return shared(name) != nullptr;
}

}  // namespace engine
