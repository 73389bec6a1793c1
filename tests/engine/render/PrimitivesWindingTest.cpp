#include <gtest/gtest.h>

#include <string>

#include "engine/render/Primitives.h"
#include "engine/render/TerrainField.h"

using namespace engine;

namespace {

// Back faces are culled, so every triangle must wind the way its normals face: seen from the
// side the normals point to, a triangle's corners go clockwise on the screen (the renderer's
// front face in our left-handed view), which is cross(b - a, c - a) along the normal.
int trianglesFacingAway(const Mesh& m) {
    int wrong = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, face) < 1e-12f)
            continue;  // a sliver at a pole: nothing to see
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.f)
            ++wrong;
    }
    return wrong;
}

}  // namespace

TEST(PrimitivesWinding, EveryShapeFacesOutwards) {
    for (const char* name :
         {"box", "roundedBox", "cylinder", "cone", "sphere", "capsule", "wedge", "plane"}) {
        const auto mesh = Primitives::shared(name);
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_EQ(trianglesFacingAway(*mesh), 0) << name;
    }
}

TEST(PrimitivesWinding, TerrainBlocksFaceUpOverHillsAndPits) {
    TerrainField::Layout layout;
    layout.points = {9, 9};
    layout.blockCells = 4;
    layout.cellSize = 1.f;
    TerrainField field(
        layout, [](int x, int z) { return 0.6f * static_cast<float>((x * 7 + z * 3) % 5) - 1.f; },
        {}, nullptr);
    for (const auto& block : field.blocks())
        EXPECT_EQ(trianglesFacingAway(*block.mesh), 0);
}
