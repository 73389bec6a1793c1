/*
 * Checks how rigid bodies move in a running world: how shapes come to rest, how velocity, forces
 * and friction act, and what happens when a body is teleported, made dynamic, moved as a kinematic
 * or removed. Each test starts with a ground whose top is at y = 0, lets simulated time pass with
 * run(), and compares transforms and velocities with values worked out by hand. Tolerances leave
 * room for contact and for the fixed physics step.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConvexMeshCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

class RigidBodyTest : public PhysicsTest {
  protected:
    // One unit thick and centred at -0.5, which puts the surface at y = 0, so resting heights can
    // be read directly as y.
    RigidBodyTest() { box("Ground", {0, -0.5f, 0}, {50, 1, 50}); }
};

// Each shape, its size fields and the object's scale, resting on the ground: its centre ends up
// as high as the shape is tall below its centre.
TEST_F(RigidBodyTest, EveryShapeRestsOnTheGroundAtItsSize) {
    // The expected height is that of the object's origin, not of the shape's middle. With the
    // offset centre the unit box sits 1 above the origin and its underside 0.5 above it, so the
    // origin comes to rest at -0.5.
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> add;
        glm::vec3 scale;
        float restingHeight;
    } cases[] = {
        {"box",
         [](SceneObject& o) {
             o.addComponent<BoxCollider>()->size = {1, 3, 1};
         },
         {1, 1, 1},
         1.5f},
        {"scaled box", [](SceneObject& o) { o.addComponent<BoxCollider>(); }, {2, 0.5f, 2}, 0.25f},
        {"sphere",
         [](SceneObject& o) { o.addComponent<SphereCollider>()->radius = 0.7f; },
         {1, 1, 1},
         0.7f},
        {"capsule lying",
         [](SceneObject& o) {
             auto* c = o.addComponent<CapsuleCollider>();
             c->direction = 0;
             c->radius = 0.3f;
         },
         {1, 1, 1},
         0.3f},
        {"cylinder",
         [](SceneObject& o) { o.addComponent<CylinderCollider>()->height = 2.f; },
         {1, 1, 1},
         1.f},
        {"convex hull",
         [](SceneObject& o) {
             o.addComponent<ConvexMeshCollider>()->points = {
                 {-1, -0.4f, -1}, {1, -0.4f, -1}, {1, -0.4f, 1}, {-1, -0.4f, 1}, {0, 0.8f, 0}};
         },
         {1, 1, 1},
         0.4f},
        {"offset centre",
         [](SceneObject& o) {
             auto* c = o.addComponent<BoxCollider>();
             c->center = {0, 1, 0};
         },
         {1, 1, 1},
         -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = scenes().createObject(c.name);
        o.transform().setPosition({0, 4, 0});
        o.transform().setLocalScale(c.scale);
        // The collider is added and sized before the rigid body, so the body finds a finished
        // shape when it joins.
        c.add(o);
        o.addComponent<RigidBody>()->angularDrag = 0.5f;
        run(3.0);
        EXPECT_NEAR(o.transform().position().y, c.restingHeight, 0.05f);
        scenes().destroy(o);
        // Lets the destroyed object leave the world before the next shape is dropped at the same
        // spot.
        run(0.02);
    }
}

TEST_F(RigidBodyTest, VelocityAndForcesMoveTheBody) {
    SceneObject& puck = body("Puck", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    auto* rb = puck.getComponent<RigidBody>();
    // Without gravity the puck is not pressed onto the ground it touches, so friction does not eat
    // into the 3 m/s.
    rb->useGravity = false;
    rb->setMass(2.f);
    run(0.1);
    rb->setVelocity({0, 0, 3});
    run(1.0);
    EXPECT_NEAR(puck.transform().position().z, 3.f, 0.15f);
    EXPECT_NEAR(rb->velocity().z, 3.f, 0.05f);

    rb->addForce({4, 0, 0}, ForceMode::Impulse);  // 4 N·s on 2 kg: +2 m/s
    run(0.02);
    EXPECT_NEAR(rb->velocity().x, 2.f, 0.05f);
    // A velocity change ignores mass: -3 cancels the 3 m/s exactly, where an impulse of -3 on 2 kg
    // would take away only 1.5.
    rb->addForce({0, 0, -3}, ForceMode::VelocityChange);
    run(0.02);
    EXPECT_NEAR(rb->velocity().z, 0.f, 0.05f);
}

// A stone pushed along a belt of low friction slides on; on ordinary ground it soon stops.
TEST_F(RigidBodyTest, ASlipperyStaticColliderLetsWhatSlidesOnItRunOn) {
    auto slideOn = [&](float x, float friction) {
        SceneObject& floor = box("Floor", {x, 4.5f, 0}, {2, 1, 40});
        floor.getComponent<BoxCollider>()->friction = friction;
        // box() has already refreshed the collider with its default friction, so the new value
        // needs another refresh.
        floor.getComponent<BoxCollider>()->refresh();
        SceneObject& stone = body("Stone", {x, 5.25f, 0}, {0.5f, 0.5f, 0.5f}, 30.f);
        // Lets the stone settle on the floor's top at y = 5 before it is pushed.
        run(0.2);
        stone.getComponent<RigidBody>()->setVelocity({0, 0, 2});
        return &stone;
    };
    SceneObject* onGround = slideOn(0, 0.5f);
    SceneObject* onBelt = slideOn(10, 0.04f);
    // The first stone has also been sliding while the second settled, so it has 1.7 s against 1.5
    // s and must still get less far. Without friction, 2 m/s would carry the second one 3 m.
    run(1.5);
    EXPECT_LT(onGround->transform().position().z, 0.8f);
    EXPECT_GT(onBelt->transform().position().z, 2.2f);
}

TEST_F(RigidBodyTest, GameCodeMovingADynamicBodyTeleportsIt) {
    SceneObject& crate = body("Crate", {0, 0.5f, 0}, {1, 1, 1});
    run(0.5);
    crate.transform().setPosition({10, 3, 0});
    // A fall from 3 to 0.5 takes about 0.7 s, so one second is enough to land.
    run(1.0);
    EXPECT_NEAR(crate.transform().position().x, 10.f, 0.01f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);  // and fell from there
}

// A parked machine starts kinematic and is released later. Bodies that joined the world
// kinematic must fall and be pushed like any other once they are dynamic, and a kinematic body
// moved by its transform must hand its speed to what it carries.
TEST_F(RigidBodyTest, ABodyThatStartsKinematicFallsOnceMadeDynamic) {
    SceneObject& parked = box("Parked", {0, 3, 0}, {1, 1, 1});
    auto* rb = parked.addComponent<RigidBody>();
    rb->isKinematic = true;
    run(0.5);
    EXPECT_FLOAT_EQ(parked.transform().position().y, 3.f);
    // The field was set directly before the body first ran; a change on a live body goes through
    // the setter.
    rb->setKinematic(false);
    run(1.5);
    EXPECT_NEAR(parked.transform().position().y, 0.5f, 0.05f);
}

TEST_F(RigidBodyTest, AKinematicBodyMovedByItsTransformHasItsSpeed) {
    SceneObject& lift = box("Lift", {0, 1, 0}, {2, 0.2f, 2});
    auto* rb = lift.addComponent<RigidBody>();
    rb->isKinematic = true;
    run(0.1);
    for (int frame = 0; frame < 30; ++frame) {
        // Moving 0.02 in each of 60 frames a second makes 1.2 m/s.
        lift.transform().setPosition(lift.transform().position() + glm::vec3(0, 0.02f, 0));
        engine.runFrame(1.0 / 60);
    }
    EXPECT_NEAR(rb->velocity().y, 1.2f, 0.3f);  // 50 steps a second under 60 frames
}

TEST_F(RigidBodyTest, RemovingTheBodyLeavesItsCollidersStatic) {
    SceneObject& crate = body("Crate", {0, 5, 0}, {1, 1, 1});
    run(0.3);
    scenes().destroy(*crate.getComponent<RigidBody>());
    run(0.1);
    // Read after a few frames without the body, so that its last movement is already included.
    const float stoppedAt = crate.transform().position().y;
    EXPECT_GT(stoppedAt, 3.f);
    run(1.0);
    // Exact equality is meant: a static collider must not drift at all.
    EXPECT_EQ(crate.transform().position().y, stoppedAt);
    EXPECT_EQ(crate.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);

    SceneObject& rock = body("Rock", {0, 8, 0}, {0.5f, 0.5f, 0.5f});  // lands on it now
    run(2.0);
    // Half the crate's height plus half the rock's, 0.5 + 0.25, separates the two centres.
    EXPECT_NEAR(rock.transform().position().y, stoppedAt + 0.75f, 0.05f);
}

}  // namespace
