/*
 * Gives meshes their version numbers, cached bounding spheres and merging. Construction, copying,
 * assignment and append() each take a fresh number from one shared counter, and bounds()
 * recomputes only when its stored number differs. Code that edits the vertices directly must call
 * markChanged() afterwards, or bounds() keeps returning the old sphere.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

std::uint64_t nextVersion() {
    // Counting up before returning makes the first version 1, so the initial boundsVersion_ of 0
    // never matches.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

}  // namespace

Mesh::Mesh() : version_(nextVersion()) {}

Mesh::Mesh(const Mesh& other)
    : vertices(other.vertices), indices(other.indices), version_(nextVersion()) {}

Mesh& Mesh::operator=(const Mesh& other) {
    vertices = other.vertices;
    indices = other.indices;
    markChanged();
    return *this;
}

void Mesh::markChanged() {
    version_ = nextVersion();
}

const Mesh::Bounds& Mesh::bounds() const {
    if (boundsVersion_ == version_)
        return bounds_;
    glm::vec3 lo(0.f), hi(0.f);
    if (!vertices.empty())
        lo = hi = vertices.front().position;
    for (const Vertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // The centre is the middle of the bounding box: vertices at x = 0 and x = 4 give centre 2,
    // radius 2.
    bounds_.centre = (lo + hi) * 0.5f;
    float radius2 = 0.f;
    for (const Vertex& v : vertices) {
        const glm::vec3 d = v.position - bounds_.centre;
        radius2 = std::max(radius2, glm::dot(d, d));
    }
    bounds_.radius = std::sqrt(radius2);
    boundsVersion_ = version_;
    return bounds_;
}

void Mesh::append(const Mesh& other, const glm::mat4& placement) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scale; it needs a placement
    // that can be inverted.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    for (const Vertex& v : other.vertices) {
        vertices.push_back({glm::vec3(placement * glm::vec4(v.position, 1.f)),
                            glm::normalize(normalMatrix * v.normal), v.uv, v.weights});
    }
    for (std::uint32_t i : other.indices)
        indices.push_back(base + i);
    markChanged();
}

}  // namespace engine
