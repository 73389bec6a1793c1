/*
 * Checks the transform's angle conventions, its world pose across a change of parent, and its
 * world rotation after changes higher up the tree. Rotations are mostly judged by where the
 * forward vector ends up, which avoids comparing quaternions. The tests that build a hierarchy
 * keep an Engine alive for the scene they create objects in.
 */
#include <gtest/gtest.h>

#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

// Compares with a tolerance because conversions through rotations leave rounding errors. It does
// not wrap angles: 359.9999 is not near 0.
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Transform, EulerAnglesReadBackIn0To360) {
    SceneObject o("joint");
    struct Case {
        glm::vec3 set, read;
    } cases[] = {
        {{-10, 0, 0}, {350, 0, 0}}, {{25, 0, 0}, {25, 0, 0}},     {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, 45}, {0, 0, 45}},   {{10, 20, 30}, {10, 20, 30}}, {{0, 360, 0}, {0, 0, 0}},
    };
    // One object serves all the cases, so each set must fully replace the rotation before it.
    for (const auto& c : cases) {
        o.transform().setLocalEulerAngles(c.set);
        expectNear(o.transform().localEulerAngles(), c.read);
    }
}

TEST(Transform, ReparentingKeepsWorldPose) {
    Engine engine;
    auto& parent = scenes().createObject("parent");
    auto& child = scenes().createObject("child");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    child.transform().setPosition({1, 2, 3});
    // Without a second argument the world pose is kept and the local one recomputed: the offset
    // (-9, 2, 3) from the parent, turned back by 90 degrees about Y, becomes (-3, 2, -9).
    child.setParent(&parent);
    expectNear(child.transform().position(), {1, 2, 3});
    EXPECT_EQ(parent.findChild("child"), &child);
    EXPECT_EQ(child.siblingIndex(), 0u);
    // Forward is +Z: a quarter turn about Y points it along +X.
    expectNear(parent.transform().forward(), {1, 0, 0});
    child.setParent(nullptr);
    expectNear(child.transform().position(), {1, 2, 3});
}

// The world rotation is cached: a turn of a grandparent, or a move to another parent, must
// reach the grandchild's next read.
TEST(Transform, WorldRotationFollowsEveryChangeAbove) {
    Engine engine;
    auto& base = scenes().createObject("base");
    auto& arm = scenes().createObject("arm", &base);
    auto& bucket = scenes().createObject("bucket", &arm);
    // This read comes before any turn, so a cached rotation exists that the later changes have to
    // invalidate.
    expectNear(bucket.transform().forward(), {0, 0, 1});
    base.transform().setLocalEulerAngles({0, 90, 0});
    expectNear(bucket.transform().forward(), {1, 0, 0});
    arm.transform().setLocalEulerAngles({0, 90, 0});
    // Two quarter turns add up to 180 degrees, which points forward along -Z.
    expectNear(bucket.transform().forward(), {0, 0, -1});
    auto& other = scenes().createObject("other");
    // Passing false keeps the local rotation, which is none, so the bucket simply follows its new
    // parent. Had the world rotation been kept, the last turn would give +X instead of -X.
    bucket.setParent(&other, false);
    other.transform().setLocalEulerAngles({0, -90, 0});
    expectNear(bucket.transform().forward(), {-1, 0, 0});
    // Sets the world rotation, so forward is +Z although the parent is still turned by -90
    // degrees.
    bucket.transform().setRotation(Transform::fromEuler({0, 0, 0}));
    expectNear(bucket.transform().forward(), {0, 0, 1});
}
