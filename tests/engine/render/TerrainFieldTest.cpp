/*
 * Builds small height fields from callbacks and checks the block meshes made from them: their
 * layout, which ones a change rebuilds, and their normals. The digging test edits its map in
 * place, reports the edited points through pointsChanged, and compares mesh versions taken before
 * and after.
 */
#include <gtest/gtest.h>

#include "engine/render/TerrainField.h"

using namespace engine;

namespace {

struct HeightMap {
    int size = 65;
    std::vector<float> h = std::vector<float>(65 * 65, 0.f);
    float& at(int x, int z) { return h[static_cast<std::size_t>(z * size + x)]; }
};

std::vector<std::uint64_t> versions(const TerrainField& field) {
    std::vector<std::uint64_t> v;
    for (const auto& b : field.blocks())
        v.push_back(b.mesh->version());
    return v;
}

}  // namespace

TEST(TerrainField, ADigRebuildsOnlyTheBlocksItTouches) {
    HeightMap map;
    TerrainField::Layout layout;
    layout.points = {65, 65};
    layout.blockCells = 16;  // 4 x 4 blocks
    TerrainField field(
        layout, [&](int x, int z) { return map.at(x, z); },
        [](int, int) { return glm::vec4(0.5f, 0.5f, 0, 0); },
        std::make_shared<Material>("Terrain"));
    ASSERT_EQ(field.blocks().size(), 16u);
    // 16 cells need 17 points a side, so neighbouring blocks each hold their own copy of the
    // shared edge.
    EXPECT_EQ(field.blocks()[0].mesh->vertices.size(), 17u * 17u);
    EXPECT_EQ(field.blocks()[0].mesh->triangleCount(), 16u * 16u * 2u);
    EXPECT_EQ(field.blocks()[0].mesh->vertices[0].weights, glm::vec4(0.5f, 0.5f, 0, 0));

    const auto before = versions(field);
    map.at(40, 8) = -2.f;  // inside block (2, 0)
    field.pointsChanged({40, 8}, {40, 8});
    const auto after = versions(field);
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i] != before[i], i == 2) << "block " << i;
    }
    const auto& dug = *field.blocks()[2].mesh;
    // Block 2 starts at x = 32, so point (40, 8) is column 8 of row 8: vertex 8 * 17 + 8 = 144.
    EXPECT_FLOAT_EQ(dug.vertices[8 * 17 + (40 - 32)].position.y, -2.f);

    // A point on the edge between two blocks belongs to both.
    const auto edgeBefore = versions(field);
    // x = 16 is the last column of block column 0 and the first of column 1; z = 40 falls in block
    // row 2, so blocks 8 and 9 change and 10 does not.
    map.at(16, 40) = 1.f;
    field.pointsChanged({16, 40}, {16, 40});
    const auto edgeAfter = versions(field);
    EXPECT_NE(edgeAfter[2 * 4 + 0], edgeBefore[2 * 4 + 0]);
    EXPECT_NE(edgeAfter[2 * 4 + 1], edgeBefore[2 * 4 + 1]);
    EXPECT_EQ(edgeAfter[2 * 4 + 2], edgeBefore[2 * 4 + 2]);
}

TEST(TerrainField, SlopesTiltTheNormals) {
    TerrainField::Layout layout;
    layout.points = {9, 9};
    layout.blockCells = 8;
    TerrainField field(
        layout, [](int x, int) { return x * 1.f; }, nullptr, std::make_shared<Material>("Terrain"));
    const auto& v = field.blocks()[0].mesh->vertices[4 * 9 + 4];
    // A rise of 1 per cell is a 45° slope: (-1, 1, 0) normalised, about -0.707 and 0.707.
    EXPECT_NEAR(v.normal.x, -std::sqrt(0.5f), 1e-4f);  // rising towards +x leans the normal to -x
    EXPECT_NEAR(v.normal.y, std::sqrt(0.5f), 1e-4f);
}
