#include "engine/render/TerrainRenderer.h"

#include "engine/terrain/Terrain.h"
#include "tests/support/GameTest.h"

namespace {

class TerrainRendererTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        // 65 points a side at 1 m: 2 x 2 blocks of 32 cells; flat at 0.3 of 10 m.
        writeAsset("terrains/flat.json", R"({ "heightmapResolution": 65, "size": [64, 10, 64],
            "height": 0.3, "alphamap": { "width": 33, "height": 33, "layers": 2 } })");
        loadScene("Ground", R"({ "objects": [ { "name": "Ground", "position": [-32, 0, -32],
            "components": [ { "type": "Terrain", "terrainData": "terrains/flat" },
                            { "type": "TerrainRenderer" } ] } ] })");
    }
    engine::Terrain& terrain() { return component<engine::Terrain>("Ground"); }
    engine::TerrainField& field() { return *component<engine::TerrainRenderer>("Ground").field(); }
    std::vector<std::uint64_t> versions() {
        std::vector<std::uint64_t> v;
        for (const auto& b : field().blocks())
            v.push_back(b.mesh->version());
        return v;
    }
};

TEST_F(TerrainRendererTest, DrawsTheLiveTerrainFromItsCorner) {
    ASSERT_EQ(field().blocks().size(), 4u);
    const auto& corner = field().blocks()[0].mesh->vertices[0];
    EXPECT_NEAR(corner.position.x, -32.f, 1e-4f);
    EXPECT_NEAR(corner.position.z, -32.f, 1e-4f);
    EXPECT_NEAR(corner.position.y, 3.f, 1e-4f);
}

TEST_F(TerrainRendererTest, ADigRebuildsOnlyTheBlockItTouches) {
    runFrames(1);
    const auto before = versions();
    const float dug[] = {0.1f};
    terrain().setHeights(40, 8, 1, 1, dug);  // inside block (1, 0)
    runFrames(1);
    const auto after = versions();
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i] != before[i], i == 1) << "block " << i;
    runFrames(1);
    EXPECT_EQ(versions(), after) << "nothing changed since";

    const float paint[] = {0.f, 1.f};
    terrain().setAlphamaps(4, 20, 1, 1, paint);  // paint sample (4, 20): points (8, 40)
    runFrames(1);
    const auto painted = versions();
    for (std::size_t i = 0; i < painted.size(); ++i)
        EXPECT_EQ(painted[i] != after[i], i == 2) << "block " << i;
}

}  // namespace
