/*
 * Builds a fence side from a few measurements. awake() first brings the measurements into range,
 * then fetches a mesh for them from a shared cache and sizes the box collider from the same
 * values, so what is drawn and what is solid agree in length. Changing a field after awake()
 * rebuilds neither.
 */
#include "game/course/FenceRun.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <memory>
#include <tuple>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/SceneObject.h"

namespace game {
namespace {

constexpr float kColliderThickness = 0.3f;
constexpr float kColliderHeadroom = 0.4f;  // a little above the top rail: nothing hops over

glm::mat4 placed(const glm::vec3& at, const glm::vec3& size) {
    return glm::scale(glm::translate(glm::mat4(1.f), at), size);
}

std::shared_ptr<const engine::Mesh> buildRun(const FenceRun& f) {
    auto mesh = std::make_shared<engine::Mesh>();
    const engine::Mesh post = engine::Primitives::cylinder(8);
    const engine::Mesh rail = engine::Primitives::box();
    // Rounds up so no gap exceeds the spacing: 10 / 3.4 gives 3 gaps and 4 posts. The small
    // subtraction stops a rounding error just above a whole number from adding a gap, and the
    // minimum of 1 keeps the division below valid.
    const int gaps = std::max(1, static_cast<int>(std::ceil(f.length / f.postSpacing - 1e-3f)));
    for (int i = 0; i <= gaps; ++i) {
        const float z = -f.length / 2 + f.length * static_cast<float>(i) / gaps;
        mesh->append(post, placed({0, f.height / 2, z}, {f.postWidth, f.height, f.postWidth}));
    }
    for (int r = 0; r < f.rails; ++r) {
        // Rails spread from 85% of the height down to 45%: two rails on a 1.1 fence sit at 0.935
        // and 0.495. A single rail sits at the top position, with the divisor held at 1.
        const float y =
            f.height * (0.85f - 0.4f * static_cast<float>(r) / std::max(1, f.rails - 1));
        mesh->append(rail, placed({0, y, 0}, {f.railWidth, f.railWidth, f.length}));
    }
    return mesh;
}

// Fences of one shape share one mesh for the whole run of the game, so a reloaded park uploads
// nothing new.
std::shared_ptr<const engine::Mesh> sharedRun(const FenceRun& f) {
    using Shape = std::tuple<float, float, float, int, float, float>;
    // The key holds each field buildRun() reads; a new field that alters the mesh must join it, or
    // differing fences would share one.
    static std::map<Shape, std::shared_ptr<const engine::Mesh>> made;
    auto& slot = made[{f.length, f.postSpacing, f.height, f.rails, f.postWidth, f.railWidth}];
    if (!slot)
        slot = buildRun(f);
    return slot;
}

}  // namespace

void FenceRun::describe(engine::ClassBuilder<FenceRun>& c) {
    c.doc("A straight fence side along z: posts and rails in one mesh, a collider to match.");
    c.field("length", &FenceRun::length, "Metres along the object's z axis, centred on it");
    c.field("postSpacing", &FenceRun::postSpacing, "Metres between posts, at most");
    c.field("height", &FenceRun::height, "Height of the posts");
    c.field("rails", &FenceRun::rails, "Rails from the top down");
    c.field("postWidth", &FenceRun::postWidth, "Thickness of a post");
    c.field("railWidth", &FenceRun::railWidth, "Thickness of a rail");
}

void FenceRun::awake() {
    // These limits must come before the mesh is built, since spacing is a divisor and the values
    // form the cache key. Zero rails is allowed and leaves posts only.
    length = std::max(length, 0.1f);
    postSpacing = std::max(postSpacing, 0.5f);
    rails = std::clamp(rails, 0, 6);
    if (auto* renderer = object().getComponent<engine::MeshRenderer>())
        renderer->setMesh(sharedRun(*this));
    fitCollider();
}

void FenceRun::fitCollider() const {
    auto* box = object().getComponent<engine::BoxCollider>();
    if (!box)
        return;
    const float solidHeight = height + kColliderHeadroom;
    box->size = {kColliderThickness, solidHeight, length};
    // Raised by half its height so the box stands on the object's origin: a 1.1 fence gets a 1.5
    // box centred at 0.75.
    box->center = {0.f, solidHeight / 2, 0.f};
    box->refresh();
}

}  // namespace game
