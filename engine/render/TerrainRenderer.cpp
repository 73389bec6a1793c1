/*
 * Gives the renderer a TerrainField built from two functions, one for heights and one for layer
 * weights, each asked by grid point. awake picks the source: a Terrain on the same object if it
 * has data, otherwise procedural hills. followTerrain and rebuild both replace field_ as a whole,
 * while lateUpdate only passes on the rectangle of points the followed terrain reports as changed.
 * A change of heightmap resolution is the exception and goes through followTerrain again.
 */
#include "engine/render/TerrainRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

float hills(int x, int z, int seed, float height) {
    const float fx = static_cast<float>(x), fz = static_cast<float>(z),
                s = static_cast<float>(seed);
    // The waves sum to at most 1.5 in size, so a height of 2 gives ground between -1.5 and 1.5 m.
    // Any integer point is valid, which lets the slope below sample one step outside the grid.
    const float n = std::sin(fx * 0.07f + s) * std::cos(fz * 0.05f + s * 1.7f) +
                    0.5f * std::sin(fx * 0.13f + fz * 0.11f + s * 0.3f);
    return n * height * 0.5f;
}

}  // namespace

void TerrainRenderer::awake() {
    if (Terrain* terrain = object().getComponent<Terrain>(); terrain && terrain->terrainData) {
        followTerrain(*terrain);
        return;
    }
    // The settings are copied into the functions, so changing a field later has no effect on hills
    // already built.
    const int s = seed;
    const float h = hillHeight;
    const float cell = cellSize;
    auto heights = [s, h](int x, int z) { return hills(x, z, s, h); };
    // Steeper ground shows dirt: the weight follows the slope between neighbours.
    auto weights = [s, h, cell](int x, int z) {
        const float dx = hills(x + 1, z, s, h) - hills(x - 1, z, s, h);
        const float dz = hills(x, z + 1, s, h) - hills(x, z - 1, s, h);
        // The neighbours lie two cells apart, hence the division by twice the cell size to get
        // rise per metre. Dirt starts at a slope of 0.08 and is full near 0.25; a slope of 0.16
        // gives 0.48 dirt.
        const float slope = std::sqrt(dx * dx + dz * dz) / (2.f * cell);
        const float dirt = std::clamp((slope - 0.08f) * 6.f, 0.f, 1.f);
        return glm::vec4(1.f - dirt, dirt, 0.f, 0.f);
    };
    rebuild(heights, weights);
}

// Draws the live data of a terrain: its corner at the object, heights in metres, the first four
// paint layers blended (the paint map may be finer or coarser than the height map).
void TerrainRenderer::followTerrain(Terrain& terrain) {
    terrain_ = &terrain;
    const TerrainData& d = terrain.data();
    const int res = d.heightmapResolution();
    followedResolution_ = res;
    Terrain* t = &terrain;
    // Asks the terrain for its data on every call instead of keeping a copy, so a block rebuilt
    // after a dig sees the new heights.
    auto heights = [t](int x, int z) {
        const TerrainData& data = t->data();
        return data.height(x, z) * data.size().y;
    };
    auto weights = [t, res](int x, int z) {
        const TerrainData& data = t->data();
        // Maps the first point to the first paint sample and the last to the last, rounding down:
        // with 129 points over 65 samples, x = 128 gives 64 and x = 1 gives 0.
        const int ax = x * (data.alphamapWidth() - 1) / std::max(res - 1, 1);
        const int az = z * (data.alphamapHeight() - 1) / std::max(res - 1, 1);
        glm::vec4 out(0.f);
        for (int i = 0; i < data.alphamapLayers() && i < 4; ++i)
            out[i] = data.weight(ax, az, i);
        const float sum = out.x + out.y + out.z + out.w;
        // Weights are scaled to sum to 1; a point with no paint falls back to the first layer
        // instead of dividing by zero.
        return sum > 0.f ? out / sum : glm::vec4(1, 0, 0, 0);
    };
    TerrainField::Layout layout;
    layout.points = {res, res};
    layout.cellSize = d.size().x / static_cast<float>(std::max(res - 1, 1));
    layout.origin = transform().position();
    layout.step = stepFor(layout.cellSize);
    auto m = material ? material : std::make_shared<Material>("Terrain");
    field_ = std::make_unique<TerrainField>(layout, heights, weights, m);
    glm::ivec2 first, last;
    terrain.takeChanges(first, last);  // everything is built fresh already
}

void TerrainRenderer::lateUpdate() {
    Terrain* terrain = terrain_.get();
    if (!terrain || !field_)
        return;
    // The layout and the weight function both hold the old resolution, so the field cannot be
    // patched and is built anew.
    if (terrain->data().heightmapResolution() != followedResolution_) {
        followTerrain(*terrain);
        return;
    }
    glm::ivec2 first, last;
    if (terrain->takeChanges(first, last))
        field_->pointsChanged(first, last);
}

void TerrainRenderer::setMaps(TerrainField::Heights heights, TerrainField::Weights weights) {
    rebuild(std::move(heights), std::move(weights));
}

void TerrainRenderer::rebuild(TerrainField::Heights heights, TerrainField::Weights weights) {
    // 129 points at 1 m span 128 m, so the corner lies 64 m back from the object along x and z.
    TerrainField::Layout layout;
    layout.points = {points, points};
    layout.cellSize = cellSize;
    layout.step = stepFor(cellSize);
    // Centred on the object, like every other shape.
    layout.origin = transform().position() - glm::vec3(points - 1, 0, points - 1) * cellSize * 0.5f;
    auto m = material ? material : std::make_shared<Material>("Terrain");
    field_ = std::make_unique<TerrainField>(layout, std::move(heights), std::move(weights), m);
}

int TerrainRenderer::stepFor(float spacing) const {
    if (drawStep > 0)
        return drawStep;
    // This test also keeps a zero or negative spacing out of the division. With minDrawnCell at
    // 0.4, samples 0.125 m apart give 3.2, rounded up to a step of 4.
    if (spacing <= 0.f || spacing >= minDrawnCell)
        return 1;
    // A hair under, so 0.5 m over 12.5 cm samples is a step of 4, not 5 from rounding.
    return static_cast<int>(std::ceil(minDrawnCell / spacing - 1e-3f));
}

void TerrainRenderer::describe(ClassBuilder<TerrainRenderer>& c) {
    c.doc("Ground as a height field in blocks; procedural hills until the level's maps arrive.");
    c.field("points", &TerrainRenderer::points, "Grid points along each side").range(2, 1025);
    c.field("cellSize", &TerrainRenderer::cellSize, "Metres between grid points").range(0.01, 100);
    c.field("hillHeight", &TerrainRenderer::hillHeight, "Height of the procedural hills, metres");
    c.field("seed", &TerrainRenderer::seed, "Which hills");
    c.field("drawStep", &TerrainRenderer::drawStep,
            "Draw every Nth grid point; 0 picks it from the spacing and minDrawnCell")
        .range(0, 64);
    c.field("minDrawnCell", &TerrainRenderer::minDrawnCell,
            "Smallest drawn cell in metres when drawStep is 0")
        .range(0, 100);
    c.field("material", &TerrainRenderer::material,
            "Terrain material: _MainTex and _Layer1.._Layer3");
}

}  // namespace engine
