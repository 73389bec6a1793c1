#include "engine/render/TerrainField.h"

#include <algorithm>

namespace engine {

TerrainField::TerrainField(Layout layout, Heights heights, Weights weights,
                           std::shared_ptr<Material> material)
    : layout_(layout), heights_(std::move(heights)), weights_(std::move(weights)) {
    layout_.blockCells = std::max(1, layout_.blockCells);
    layout_.step = std::max(1, layout_.step);
    layout_.points = glm::max(layout_.points, glm::ivec2(1));
    // Every step-th point, and the last one even where the step does not divide the grid.
    drawn_ = (layout_.points - 1 + layout_.step - 1) / layout_.step + 1;
    const glm::ivec2 cells = glm::max(drawn_ - 1, glm::ivec2(1));
    blockGrid_ = (cells + layout_.blockCells - 1) / layout_.blockCells;
    for (int bz = 0; bz < blockGrid_.y; ++bz) {
        for (int bx = 0; bx < blockGrid_.x; ++bx) {
            meshes_.push_back(std::make_shared<Mesh>());
            blocks_.push_back({meshes_.back(), material});
            build({bx, bz});
        }
    }
}

// The height-map point under a drawn point.
glm::ivec2 TerrainField::sourceOf(int x, int z) const {
    const glm::ivec2 drawn = glm::clamp(glm::ivec2(x, z), glm::ivec2(0), drawn_ - 1);
    return glm::min(drawn * layout_.step, layout_.points - 1);
}

float TerrainField::heightAt(int x, int z) const {
    const glm::ivec2 source = sourceOf(x, z);
    return heights_(source.x, source.y);
}

// The paint round a drawn point: the mean over the points it stands for, so a stripe of paint
// narrower than a drawn cell still tints it instead of vanishing between drawn points.
glm::vec4 TerrainField::weightAt(int x, int z) const {
    if (!weights_)
        return {1, 0, 0, 0};
    const int reach = layout_.step / 2;
    const glm::ivec2 centre = sourceOf(x, z);
    const glm::ivec2 from = glm::max(centre - reach, glm::ivec2(0));
    const glm::ivec2 to = glm::min(centre + reach, layout_.points - 1);
    glm::vec4 sum(0.f);
    for (int sz = from.y; sz <= to.y; ++sz) {
        for (int sx = from.x; sx <= to.x; ++sx)
            sum += weights_(sx, sz);
    }
    return sum / static_cast<float>((to.x - from.x + 1) * (to.y - from.y + 1));
}

// Heights from `from` to `to` (inclusive, drawn points) with a ring of neighbours, each looked
// up once.
void TerrainField::cacheHeights(glm::ivec2 from, glm::ivec2 to) {
    cacheFrom_ = from - 1;
    cacheSpan_ = to.x - from.x + 3;
    heightCache_.resize(static_cast<std::size_t>(cacheSpan_) * (to.y - from.y + 3));
    for (int z = from.y - 1; z <= to.y + 1; ++z) {
        for (int x = from.x - 1; x <= to.x + 1; ++x)
            heightCache_[(z - cacheFrom_.y) * cacheSpan_ + (x - cacheFrom_.x)] = heightAt(x, z);
    }
}

float TerrainField::cachedHeight(int x, int z) const {
    return heightCache_[(z - cacheFrom_.y) * cacheSpan_ + (x - cacheFrom_.x)];
}

// A drawn point's vertex, from the cached heights round it.
Vertex TerrainField::vertexAt(int x, int z) const {
    const float cell = layout_.cellSize;
    // Central differences: the slope across the drawn neighbours, also across block edges, so
    // neighbouring blocks light their shared edge alike. The run is what really lies between
    // them: a clamped neighbour at the edge, or the shorter last cell, is nearer.
    const glm::ivec2 run = glm::max(sourceOf(x + 1, z + 1) - sourceOf(x - 1, z - 1), glm::ivec2(1));
    const float runX = static_cast<float>(run.x) * cell;
    const float runZ = static_cast<float>(run.y) * cell;
    const glm::vec3 normal =
        glm::normalize(glm::vec3((cachedHeight(x - 1, z) - cachedHeight(x + 1, z)) / runX, 1.f,
                                 (cachedHeight(x, z - 1) - cachedHeight(x, z + 1)) / runZ));
    const glm::vec2 at = glm::vec2(sourceOf(x, z)) * cell;
    return {layout_.origin + glm::vec3(at.x, cachedHeight(x, z), at.y), normal,
            at * layout_.uvTiling, weightAt(x, z)};
}

glm::ivec2 TerrainField::blockFirst(glm::ivec2 block) const {
    return block * layout_.blockCells;
}

glm::ivec2 TerrainField::blockLast(glm::ivec2 block) const {
    return glm::min(blockFirst(block) + layout_.blockCells, drawn_ - 1);
}

Mesh& TerrainField::meshOf(glm::ivec2 block) {
    return *meshes_[static_cast<std::size_t>(block.y * blockGrid_.x + block.x)];
}

void TerrainField::build(glm::ivec2 block) {
    Mesh& mesh = meshOf(block);
    const glm::ivec2 first = blockFirst(block), last = blockLast(block);
    const auto row = static_cast<std::uint32_t>(last.x - first.x + 1);
    const auto rows = static_cast<std::uint32_t>(last.y - first.y + 1);
    cacheHeights(first, last);
    mesh.vertices.clear();
    mesh.vertices.reserve(static_cast<std::size_t>(row) * rows);
    for (int z = first.y; z <= last.y; ++z) {
        for (int x = first.x; x <= last.x; ++x)
            mesh.vertices.push_back(vertexAt(x, z));
    }
    for (int z = 0; z < last.y - first.y; ++z) {
        for (int x = 0; x < last.x - first.x; ++x) {
            const std::uint32_t a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
        }
    }
    mesh.markChanged();
}

// Only the points from `lo` to `hi` of a built block: its grid and the rest stay as they are.
void TerrainField::refresh(glm::ivec2 block, glm::ivec2 lo, glm::ivec2 hi) {
    Mesh& mesh = meshOf(block);
    const glm::ivec2 first = blockFirst(block), last = blockLast(block);
    const glm::ivec2 from = glm::max(lo, first), to = glm::min(hi, last);
    const int row = last.x - first.x + 1;
    for (int z = from.y; z <= to.y; ++z) {
        for (int x = from.x; x <= to.x; ++x)
            mesh.vertices[static_cast<std::size_t>(z - first.y) * row + (x - first.x)] =
                vertexAt(x, z);
    }
    mesh.markChanged();
}

void TerrainField::pointsChanged(glm::ivec2 first, glm::ivec2 last) {
    // The drawn points whose height or paint reads the changed points, then one more on each
    // side: the neighbours' normals lean on the changed heights.
    const int step = layout_.step, reach = step / 2;
    const glm::ivec2 changedLo = glm::max(glm::min(first, last) - reach, glm::ivec2(0));
    const glm::ivec2 changedHi = glm::max(first, last) + reach;
    const glm::ivec2 lo = glm::max((changedLo + step - 1) / step - 1, glm::ivec2(0));
    const glm::ivec2 hi = glm::min(changedHi / step + 1, drawn_ - 1);
    if (hi.x < lo.x || hi.y < lo.y)
        return;
    const int bc = layout_.blockCells;
    cacheHeights(lo, hi);
    // A point on a block edge belongs to both blocks that share the edge.
    const glm::ivec2 fromBlock = glm::max((lo - 1) / bc, glm::ivec2(0));
    const glm::ivec2 toBlock = glm::min(hi / bc, blockGrid_ - 1);
    for (int bz = fromBlock.y; bz <= toBlock.y; ++bz) {
        for (int bx = fromBlock.x; bx <= toBlock.x; ++bx) {
            const glm::ivec2 start = glm::ivec2(bx, bz) * bc;
            const glm::ivec2 end = start + bc;
            if (hi.x < start.x || lo.x > end.x || hi.y < start.y || lo.y > end.y)
                continue;
            refresh({bx, bz}, lo, hi);
        }
    }
}

}  // namespace engine
