#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Indexed triangles. The renderer uploads a mesh once and again only when its version changes,
// which is how a terrain block that was dug gets redrawn without touching the others.
class Mesh {
  public:
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    std::uint64_t version() const { return version_; }
    void markChanged() { ++version_; }
    std::size_t triangleCount() const { return indices.size() / 3; }

    // Appends another mesh placed by a matrix (prefab parts merged into one draw).
    void append(const Mesh& other, const glm::mat4& placement);

  private:
    std::uint64_t version_ = 1;
};

}  // namespace engine
