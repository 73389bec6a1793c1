/*
 * Keeps a terrain's live heights and paint in step with the code that reads them. A block write
 * goes into the live TerrainData first; height writes are then passed to the colliders, which read
 * the new values back from it. The touched points of either kind of write join one pending
 * rectangle, which `takeChanges` hands out and clears.
 */
#include "engine/terrain/Terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/terrain/TerrainCollider.h"

namespace engine {

// The copy is made once, so assigning `terrainData` afterwards leaves it as it is. With no asset,
// the terrain is a flat grid of 2 × 2 points, 1 metre in size.
TerrainData& Terrain::data() {
    if (!live_) {
        live_ = terrainData ? std::make_unique<TerrainData>(*terrainData)
                            : std::make_unique<TerrainData>(2, glm::vec3(1.f), 1, 1, 1);
    }
    return *live_;
}

void Terrain::setHeights(int x, int z, int width, int height, std::span<const float> values) {
    data().setHeights(x, z, width, height, values);
    heightsChanged(x, z, width, height);
}

void Terrain::setAlphamaps(int x, int z, int width, int height, std::span<const float> values) {
    data().setAlphamaps(x, z, width, height, values);
    // Paint is kept at its own resolution; mark the height-map points it spans.
    const TerrainData& d = data();
    // Height-map points per paint sample. With 33 points and 16 samples it is 32 / 15 = 2.13, so
    // samples 3 to 4 span 6.4 to 8.53 and mark points 6 to 9: rounding outwards keeps partly
    // covered points in. The `max` avoids dividing by zero when the paint is one sample wide.
    const float toPoints = static_cast<float>(d.heightmapResolution() - 1) /
                           static_cast<float>(std::max(d.alphamapWidth() - 1, 1));
    const float toPointsZ = static_cast<float>(d.heightmapResolution() - 1) /
                            static_cast<float>(std::max(d.alphamapHeight() - 1, 1));
    markChanged(
        {static_cast<int>(std::floor(x * toPoints)), static_cast<int>(std::floor(z * toPointsZ))},
        {static_cast<int>(std::ceil((x + width - 1) * toPoints)),
         static_cast<int>(std::ceil((z + height - 1) * toPointsZ))});
}

void Terrain::restoreFrom(const TerrainData& pristine) {
    // Read before the copy, which overwrites the resolution.
    const int before = data().heightmapResolution();
    data().copyFrom(pristine);
    if (data().heightmapResolution() != before) {
        // A different grid needs a new collider shape.
        if (auto* c = object().getComponent<TerrainCollider>())
            c->refresh();
        markChanged({0, 0}, glm::ivec2(data().heightmapResolution() - 1));
        return;
    }
    // On an unchanged grid the colliders can take the heights into the field they already have.
    heightsChanged(0, 0, before, before);
}

void Terrain::heightsChanged(int x, int z, int width, int height) {
    for (TerrainCollider* c : object().getComponents<TerrainCollider>()) {
        c->heightsChanged(x, z, width, height);
    }
    markChanged({x, z}, {x + width - 1, z + height - 1});
}

void Terrain::markChanged(glm::ivec2 first, glm::ivec2 last) {
    const int end = data().heightmapResolution() - 1;
    first = glm::clamp(first, glm::ivec2(0), glm::ivec2(end));
    last = glm::clamp(last, glm::ivec2(0), glm::ivec2(end));
    // An empty block ends before it starts: width 0 at x = 5 gives last 4, and nothing is marked.
    if (last.x < first.x || last.y < first.y)
        return;
    // The old corners count only while `changed_` is set; after a take they are stale and must be
    // replaced, not grown. Two distant blocks merge into one rectangle that also covers the points
    // between them.
    changedFirst_ = changed_ ? glm::min(changedFirst_, first) : first;
    changedLast_ = changed_ ? glm::max(changedLast_, last) : last;
    changed_ = true;
}

// Taking clears the mark, so a second reader would miss what the first one took.
bool Terrain::takeChanges(glm::ivec2& first, glm::ivec2& last) {
    if (!changed_)
        return false;
    first = changedFirst_;
    last = changedLast_;
    changed_ = false;
    return true;
}

float Terrain::sampleHeight(const glm::vec3& world) {
    const TerrainData& d = data();
    const glm::vec3 local = world - transform().position();
    const int last = d.heightmapResolution() - 1;
    // Position in grid steps; a point beyond the edge gets the height at the edge.
    const float fx = std::clamp(local.x / d.size().x * last, 0.f, static_cast<float>(last));
    const float fz = std::clamp(local.z / d.size().z * last, 0.f, static_cast<float>(last));
    // Stops one short of the last point so that `x0 + 1` exists. At the far edge of a 3-point row,
    // fx is 2, x0 is 1 and tx is 1, which takes point 2 in full.
    const int x0 = std::min(static_cast<int>(fx), last - 1);
    const int z0 = std::min(static_cast<int>(fz), last - 1);
    const float tx = fx - x0, tz = fz - z0;
    const float h0 = d.height(x0, z0) * (1 - tx) + d.height(x0 + 1, z0) * tx;
    const float h1 = d.height(x0, z0 + 1) * (1 - tx) + d.height(x0 + 1, z0 + 1) * tx;
    // Stored heights run from 0 to 1, so `size().y` turns the blend into metres.
    return transform().position().y + (h0 * (1 - tz) + h1 * tz) * d.size().y;
}

void Terrain::describe(ClassBuilder<Terrain>& c) {
    c.doc("A height-map terrain; plays on a live copy of its terrain data asset.");
    c.field("terrainData", &Terrain::terrainData, "The pristine terrain (assets/terrains/...)");
}

}  // namespace engine
