/*
 * Checks terrain heights from three sides: rays and falling bodies in the physics world, direct
 * reads of the sample maps, and loading from JSON. The fixture's terrain starts from a shared data
 * asset, and its tests write through the component and read back through the collider. That shows
 * that edits reach physics while the asset keeps its values. The tests on bare data use tiny maps
 * whose samples can be checked by hand.
 */
#include <fstream>

#include "engine/physics/SphereCollider.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

class TerrainTest : public PhysicsTest {
  protected:
    // A 64 × 10 × 64 m terrain of 65 × 65 samples (one a metre), flat at 0.3 (3 m).
    TerrainTest() {
        // 65 samples span 64 intervals, hence one a metre. The last three arguments give a 32 × 32
        // alphamap with 2 layers.
        pristine = std::make_shared<TerrainData>(65, glm::vec3(64, 10, 64), 32, 32, 2);
        std::vector<float> flat(65 * 65, 0.3f);
        pristine->setHeights(0, 0, 65, 65, flat);
        SceneObject& o = scenes().createObject("Terrain");
        o.setTag("Terrain");
        terrain = o.addComponent<Terrain>();
        // The data is set before the collider is added, so the collider never meets a terrain
        // without heights.
        terrain->terrainData = pristine;
        o.addComponent<TerrainCollider>();
    }

    // Asks the physics world, not the height data, so it shows what bodies would touch. A miss
    // gives -1, which no expected height here comes near.
    float groundAt(float x, float z) {
        RaycastHit hit;
        if (!world.raycast({x, 50, z}, {0, -1, 0}, 100, hit))
            return -1.f;
        return hit.point.y;
    }

    std::shared_ptr<TerrainData> pristine;
    Terrain* terrain = nullptr;
};

TEST_F(TerrainTest, ABlockWriteChangesTheColliderThereAndNowhereElse) {
    EXPECT_NEAR(groundAt(20, 20), 3.f, 1e-3f);
    // Heights are fractions of the terrain's 10 m, so 0.5 stands at 5 m.
    std::vector<float> raised(9 * 9, 0.5f);
    terrain->setHeights(16, 16, 9, 9, raised);  // samples 16..24 on both axes

    EXPECT_NEAR(groundAt(20, 20), 5.f, 1e-3f);
    EXPECT_NEAR(groundAt(16.2f, 23.8f), 5.f, 1e-3f);
    // The last two points lie inside the block on one axis only, which would expose a write that
    // spilled along whole rows or columns.
    for (glm::vec2 p :
         {glm::vec2(10, 10), glm::vec2(40, 40), glm::vec2(20, 30), glm::vec2(30, 20)}) {
        EXPECT_NEAR(groundAt(p.x, p.y), 3.f, 1e-3f) << p.x << "," << p.y;
    }
    EXPECT_NEAR(terrain->sampleHeight({20, 0, 20}), 5.f, 1e-4f);
    EXPECT_FLOAT_EQ(pristine->height(20, 20), 0.3f);  // the asset is untouched

    // Restoring must reach the collider as well, so the check is again a ray.
    terrain->restoreFrom(*pristine);
    EXPECT_NEAR(groundAt(20, 20), 3.f, 1e-3f);
}

TEST_F(TerrainTest, BodiesLandOnTheTerrainAndStrikeIt) {
    SceneObject& bucket = body("Bucket", {32, 6, 32}, {1, 1, 1});
    auto& hears = record(bucket);
    run(2.0);
    // The ground is at 3 m and the box is 1 m high, so its centre rests at 3.5 m.
    EXPECT_NEAR(bucket.transform().position().y, 3.5f, 0.05f);
    // The box lies on the ground for the rest of the run, yet just one collision is recorded.
    ASSERT_EQ(hears.collisions.size(), 1u);
    EXPECT_EQ(hears.collisions[0].object().tag(), "Terrain");
    // Points are taken at the step of impact, while the falling box is still sunk in a little.
    for (const ContactPoint& p : hears.collisions[0].contacts)
        EXPECT_NEAR(p.point.y, 3.f, 0.1f);
}

TEST(TerrainData, BlocksAreCutToTheMapAndClamped) {
    TerrainData d(4, glm::vec3(3, 1, 3), 2, 2, 3);
    const float block[] = {-1.f, 0.5f, 2.f, 0.25f};
    d.setHeights(3, 3, 2, 2, block);  // only the first value lands in the map
    EXPECT_EQ(d.height(3, 3), 0.f);
    // Values run along x first. The row at 1 gets -1 and 0.5, the row at 2 gets 2 and 0.25, and
    // clamping to 0..1 turns -1 into 0 and 2 into 1.
    d.setHeights(2, 1, 2, 2, block);
    EXPECT_EQ(d.getHeights(2, 1, 2, 2), (std::vector<float>{0.f, 0.5f, 1.f, 0.25f}));
    EXPECT_EQ(d.getHeights(3, 2, 2, 1), (std::vector<float>{0.25f, 0.f}));  // outside reads 0

    EXPECT_EQ(d.getAlphamaps(1, 1, 1, 1), (std::vector<float>{1.f, 0.f, 0.f}));  // layer 0 at first
    // Two cells of three layer weights each: the first is all layer 2, the second all layer 1.
    const float paint[] = {0.f, 0.f, 1.f, 0.f, 1.f, 0.f};
    d.setAlphamaps(0, 1, 2, 1, paint);
    EXPECT_EQ(d.getAlphamaps(0, 1, 2, 1), (std::vector<float>(std::begin(paint), std::end(paint))));
    EXPECT_EQ(d.getAlphamaps(0, 0, 1, 1), (std::vector<float>{1.f, 0.f, 0.f}));
}

TEST(TerrainData, BrokenFilesNameTheFileAndTheProblem) {
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {R"({ "size": [10, 2, 10] })", "\"heightmapResolution\" must be a whole number"},
        {R"({ "heightmapResolution": 3, "size": [10, 2] })", "\"size\" must be [x, y, z]"},
        {R"({ "heightmapResolution": 3, "size": [10, 2, 10], "heights": [0, 1] })",
         "\"heights\" must be 9 numbers (3 × 3)"},
        {R"({ "heightmapResolution": 3, "size": [10, 2, 10], "alphamap": { "layers": "two" } })",
         "\"alphamap\" width, height and layers must be 1 or more"},
        {R"({ "heightmapResolution": 3, "size": [10, 2, 10], "alphamap": { "layers": 2, "fill": 2 } })",
         "\"alphamap\" fill 2 is not a layer (0..1)"},
    };
    const auto file = std::filesystem::temp_directory_path() / "parkbuilder-terrain-test.json";
    for (const Case& c : cases) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // load() reads it. Opening it again empties the file for the next case.
        std::ofstream(file) << c.text;
        std::string error;
        EXPECT_EQ(TerrainData::load(file, error), nullptr);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
    // The leading comment line is part of the test: the loader accepts it. "height" sets all
    // samples to one value, and "fill" 1 gives layer 1 the full weight.
    std::ofstream(file) << R"(// a small test ground
        { "heightmapResolution": 3, "size": [10, 2, 10], "height": 0.25,
          "alphamap": { "width": 2, "height": 2, "layers": 2, "fill": 1 } })";
    std::string error;
    auto ok = TerrainData::load(file, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->height(2, 2), 0.25f);
    EXPECT_EQ(ok->alphamapLayers(), 2);
    EXPECT_EQ(ok->getAlphamaps(1, 1, 1, 1), (std::vector<float>{0.f, 1.f}));
    std::filesystem::remove(file);
}

}  // namespace
