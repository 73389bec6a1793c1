/*
 * Turns the live heights of the Terrain on the same object into a Bullet height field. `makeShape`
 * copies the whole map into `field_` in metres and builds the shape over that buffer. Later block
 * writes arrive through `heightsChanged`, which updates the same buffer in place, so the shape
 * needs no rebuilding while the resolution stays the same.
 */
#include "engine/terrain/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/terrain/Terrain.h"

namespace engine {

TerrainCollider::TerrainCollider() = default;
TerrainCollider::~TerrainCollider() = default;

Terrain* TerrainCollider::terrain() const {
    return object().getComponent<Terrain>();
}

void TerrainCollider::onEnable() {
    // Bullet centres a height field on its box; the terrain's corner is the object's origin.
    if (Terrain* t = terrain())
        center = t->data().size() * 0.5f;
    Collider::onEnable();
}

std::unique_ptr<btCollisionShape> TerrainCollider::makeShape(const glm::vec3& scale) const {
    Terrain* t = terrain();
    // Without a Terrain the shape is still valid: flat, with 2 × 2 points.
    TerrainData fallback(2, glm::vec3(1.f), 1, 1, 1);
    const TerrainData& d = t ? t->data() : fallback;
    const int res = d.heightmapResolution();
    field_.resize(static_cast<std::size_t>(res) * res);
    std::transform(d.heights().begin(), d.heights().end(), field_.begin(),
                   [&](float h) { return h * d.size().y; });
    // Bullet keeps the pointer and makes no copy, so the storage of `field_` must stay put while
    // the shape is in use. The bounds 0 and `size().y` fit because stored heights lie in 0..1.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(res, res, field_.data(), 0.f,
                                                             d.size().y, 1, false);
    const glm::vec3 s = glm::abs(scale);
    // Bullet spaces grid points 1 unit apart, so x and z are scaled to the real spacing: 64 metres
    // over 33 points gives 2. The heights are in metres already and take only the object's scale.
    shape->setLocalScaling(
        btVector3(d.size().x / (res - 1) * s.x, s.y, d.size().z / (res - 1) * s.z));
    return shape;
}

void TerrainCollider::heightsChanged(int x, int z, int width, int height) {
    Terrain* t = terrain();
    if (!t)
        return;
    const TerrainData& d = t->data();
    const int res = d.heightmapResolution();
    // The field is not built yet or belongs to another resolution, so the row offsets below would
    // not fit; `makeShape` copies the whole map anyway.
    if (field_.size() != static_cast<std::size_t>(res) * res)
        return;
    const int x0 = std::max(x, 0), z0 = std::max(z, 0);
    const int x1 = std::min(x + width, res), z1 = std::min(z + height, res);
    for (int j = z0; j < z1; ++j) {
        for (int i = x0; i < x1; ++i) {
            field_[static_cast<std::size_t>(j) * res + i] = d.height(i, j) * d.size().y;
        }
    }
}

void TerrainCollider::describe(ClassBuilder<TerrainCollider>& c) {
    c.doc("The ground of the Terrain on this object; follows every block write.");
    c.field("isTrigger", static_cast<bool TerrainCollider::*>(&TerrainCollider::isTrigger),
            "Reports enter and exit instead of colliding");
}

}  // namespace engine
