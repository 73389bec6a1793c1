/*
 * Asks a kinematic body how deep it overlaps other colliders while its transform is moved between
 * the questions. A callback gives each collider an allowed depth, and only what goes beyond that
 * depth is returned. The world runs only at the start; the later answers come without another
 * step.
 */
#include <limits>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

class PenetrationTest : public PhysicsTest {};

// A kinematic arm asks how deep it reaches into what it must not pass through.
TEST_F(PenetrationTest, AKinematicBodyMeasuresHowDeepItReachesWhereItNowIs) {
    SceneObject& ground = box("Ground", {0, -0.5f, 0}, {440, 1, 440});
    box("Sensor", {0, 1, 0}, {4, 4, 4}, true);
    SceneObject& rock = body("Rock", {3, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    SceneObject& bucket = box("Bucket", {0, 2, 0}, {1, 0.2f, 1});
    bucket.addComponent<RigidBody>()->setKinematic(true);
    run(0.1);
    const auto all = [](const Collider&) { return 0.f; };
    auto& rb = *bucket.getComponent<RigidBody>();
    EXPECT_EQ(world.penetration(rb, all), 0.f) << "in the air; a trigger is no obstacle";

    // The bucket is 0.2 high, so its underside lies at -0.3 while the ground's top is at 0.
    bucket.transform().setPosition({0, -0.2f, 0});
    EXPECT_NEAR(world.penetration(rb, all), 0.3f, 0.01f) << "measured where it now is";
    const auto soft = [&](const Collider& c) { return &c.object() == &ground ? 0.25f : 0.f; };
    EXPECT_NEAR(world.penetration(rb, soft), 0.05f, 0.01f) << "beyond what is allowed";

    // The underside is now at 0.2, clear of the ground but inside the rock, whose top is near 0.5.
    bucket.transform().setPosition({3, 0.3f, 0});
    const auto groundOnly = [&](const Collider& c) {
        return &c.object() == &rock ? std::numeric_limits<float>::infinity() : 0.f;
    };
    EXPECT_EQ(world.penetration(rb, groundOnly), 0.f) << "an ignored body";
    EXPECT_GT(world.penetration(rb, all), 0.1f);
}

}  // namespace
}  // namespace engine::testing
