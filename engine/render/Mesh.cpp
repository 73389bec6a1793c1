#include "engine/render/Mesh.h"

namespace engine {

void Mesh::append(const Mesh& other, const glm::mat4& placement) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    for (const Vertex& v : other.vertices) {
        vertices.push_back({glm::vec3(placement * glm::vec4(v.position, 1.f)),
                            glm::normalize(normalMatrix * v.normal), v.uv});
    }
    for (std::uint32_t i : other.indices)
        indices.push_back(base + i);
    markChanged();
}

}  // namespace engine
