#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    // Terrain only: how much of each of the four ground layers shows here (sums to 1).
    glm::vec4 weights{1.f, 0.f, 0.f, 0.f};
};

// Indexed triangles. The renderer uploads a mesh once and again only when its version changes,
// which is how a terrain block that was dug gets redrawn without touching the others.
class Mesh {
  public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    // Unique across all meshes of the run: a mesh made where a freed one lived never passes for
    // the old one's upload.
    std::uint64_t version() const { return version_; }
    void markChanged();
    std::size_t triangleCount() const { return indices.size() / 3; }

    // Appends another mesh placed by a matrix (prefab parts merged into one draw).
    void append(const Mesh& other, const glm::mat4& placement);

    // A sphere around every vertex, for culling what the camera cannot see.
    struct Bounds {
        glm::vec3 centre{0.f};
        float radius = 0.f;
    };
    const Bounds& bounds() const;

  private:
    std::uint64_t version_;
    mutable Bounds bounds_;
    mutable std::uint64_t boundsVersion_ = 0;
};

}  // namespace engine
