/*
 * Checks terrain drawing at two levels. The fixture loads a scene with a flat terrain, edits it
 * through the Terrain component, and expects the next frame to rebuild just the blocks concerned.
 * The later tests build a TerrainField directly to check drawing every nth point, then ask the
 * renderer which step it picks for a given point spacing.
 */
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
    // Run one frame before taking the versions, so that nothing the first frame does is mistaken
    // for the effect of the dig.
    runFrames(1);
    const auto before = versions();
    const float dug[] = {0.1f};
    terrain().setHeights(40, 8, 1, 1, dug);  // inside block (1, 0)
    runFrames(1);
    const auto after = versions();
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i] != before[i], i == 1) << "block " << i;
    // A frame without edits must leave every version alone; a renderer that rebuilt on each frame
    // would pass the check above for the touched block but fail here.
    runFrames(1);
    EXPECT_EQ(versions(), after) << "nothing changed since";

    const float paint[] = {0.f, 1.f};
    // 33 paint samples span 65 points, so samples lie 2 points apart. Point (8, 40) is in block
    // column 0 and row 1, which is index 2, well away from the block edges at 32.
    terrain().setAlphamaps(4, 20, 1, 1, paint);  // paint sample (4, 20): points (8, 40)
    runFrames(1);
    const auto painted = versions();
    for (std::size_t i = 0; i < painted.size(); ++i)
        EXPECT_EQ(painted[i] != after[i], i == 2) << "block " << i;
}

}  // namespace

namespace {

using engine::TerrainField;

// Leaves blockCells at its default, which the block counts below depend on: 385 points at step 1
// make 384 cells, and 12 blocks of 32.
TerrainField::Layout fineLayout(int points, int step) {
    TerrainField::Layout layout;
    layout.points = {points, points};
    layout.step = step;
    layout.cellSize = 0.125f;
    return layout;
}

// The drawn count is the number of cells divided by the step, rounded up, plus one. For 10 points
// at step 4, 9 / 4 rounds up to 3, giving 4 points.
TEST(TerrainFieldStep, DrawsEveryNthPointAndAlwaysTheLastOne) {
    struct Case {
        int points, step, drawn, blocks;
    } cases[] = {
        {385, 1, 385, 12},  // the dig site at full detail
        {385, 4, 97, 3},    // at 50 cm
        {10, 4, 4, 1},      // 0, 4, 8 and the last point, 9
        {2, 8, 2, 1},
    };
    for (const Case& c : cases) {
        TerrainField field(
            fineLayout(c.points, c.step), [](int, int) { return 0.f; }, {}, nullptr);
        EXPECT_EQ(field.drawnPoints(), glm::ivec2(c.drawn)) << c.points << " / " << c.step;
        EXPECT_EQ(field.blockGrid(), glm::ivec2(c.blocks)) << c.points << " / " << c.step;
        const auto& far = field.blocks().back().mesh->vertices.back();
        // The last drawn cell may be narrower than the rest: with 10 points the edge stays at 9 *
        // 0.125 = 1.125 m, not at the 1.5 m of a full third step.
        EXPECT_NEAR(far.position.x, (c.points - 1) * 0.125f, 1e-4f) << c.points << " / " << c.step;
    }
}

TEST(TerrainFieldStep, ADigRebuildsOnlyItsBlockAndShowsItsDepthAndPaint) {
    // 65 points at step 4: 17 drawn, 2 x 2 blocks of 8 drawn cells.
    std::vector<float> heights(65 * 65, 1.f);
    std::vector<glm::vec4> paint(65 * 65, glm::vec4(1, 0, 0, 0));
    auto layout = fineLayout(65, 4);
    layout.blockCells = 8;
    // The callbacks are asked for points of the full map, not drawn points, so they index with the
    // full row length of 65.
    TerrainField field(
        layout, [&](int x, int z) { return heights[z * 65 + x]; },
        [&](int x, int z) { return paint[z * 65 + x]; }, nullptr);
    std::vector<std::uint64_t> before;
    for (const auto& b : field.blocks())
        before.push_back(b.mesh->version());

    // 48 / 4 = 12 and 8 / 4 = 2. With 8 cells a block, drawn column 12 is in block column 1, at
    // local column 4.
    heights[8 * 65 + 48] = 0.5f;                 // under drawn point (12, 2), in block (1, 0)
    paint[9 * 65 + 49] = glm::vec4(0, 1, 0, 0);  // between drawn points, beside it
    field.pointsChanged({48, 8}, {49, 9});
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(field.blocks()[i].mesh->version() != before[i], i == 1) << "block " << i;

    // Drawn point (12, 2) is vertex (4, 2) of block (1, 0), 9 vertices a row.
    const auto& dug = field.blocks()[1].mesh->vertices[2 * 9 + 4];
    EXPECT_NEAR(dug.position.x, 48 * 0.125f, 1e-4f);
    EXPECT_NEAR(dug.position.y, 0.5f, 1e-4f);
    EXPECT_GT(dug.weights.y, 0.f) << "paint off the drawn points still tints the nearest one";
    EXPECT_NEAR(dug.weights.x + dug.weights.y, 1.f, 1e-4f);
    // This is drawn point 13, still at height 1 beside the dug 0.5, so the ground rises towards +x
    // and the normal leans to -x.
    const auto& beside = field.blocks()[1].mesh->vertices[2 * 9 + 5];
    EXPECT_LT(beside.normal.x, 0.f) << "the slope into the bite lights its rim";
}

TEST(TerrainFieldStep, TheRendererDrawsFineMapsAtAboutHalfAMetre) {
    engine::TerrainRenderer r;
    struct Case {
        float spacing;
        // 0.125 m times 4 is 0.5 m; 0.2 m takes 2 steps (0.4 m), not 3 (0.6 m); a spacing already
        // at or above half a metre keeps every point.
        int step;
    } cases[] = {{0.125f, 4}, {0.2f, 2}, {0.5f, 1}, {1.f, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(r.stepFor(c.spacing), c.step) << c.spacing;
    // A step set by hand wins over the one worked out from the spacing, which would be 4 here.
    r.drawStep = 3;
    EXPECT_EQ(r.stepFor(0.125f), 3);
}

}  // namespace
