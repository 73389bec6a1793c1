/*
 * Pins down which contacts the physics reports, to whom and how often. The tests place static
 * boxes and moving bodies with the fixture's helpers, attach recorders with record, let simulated
 * time pass and compare the counts. Recorders go on before the contact happens, since they count
 * events as they arrive. The last two tests use no recorder and check how time scale and long
 * frames affect a fall. Tests that loop over variants share one world, so each round removes its
 * objects before the next.
 */
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

class ContactRules : public PhysicsTest {};

// The ground's top is at y = 0 and the sensor spans 4.5 to 5.5, so the rock passes right through
// it on its way down.
TEST_F(ContactRules, BoxDroppedThroughTriggerEntersAndExitsOnce) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& sensor = box("Sensor", {0, 5, 0}, {3, 1, 3}, true);
    SceneObject& rock = body("Rock", {0, 8, 0}, {0.5f, 0.5f, 0.5f});
    auto& sensorHears = record(sensor);
    auto& rockHears = record(rock);

    // Falling 7.75 m takes about 1.3 s, which leaves time to come to rest.
    run(3.0);

    EXPECT_EQ(sensorHears.enters, 1);
    EXPECT_EQ(sensorHears.exits, 1);
    EXPECT_EQ(rockHears.enters, 1);
    EXPECT_EQ(rockHears.exits, 1);
    // Guards the index below: a failed ASSERT ends the test before an empty list is read.
    ASSERT_EQ(sensorHears.enteredBy.size(), 1u);
    EXPECT_EQ(sensorHears.enteredBy[0], "Rock");
    EXPECT_NEAR(rock.transform().position().y, 0.25f, 0.05f);  // came to rest on the ground
}

TEST_F(ContactRules, TriggerVolumesSeeEachOther) {
    // A vehicle's "Parking" volume is a trigger on a kinematic body; the bay's sensor a static one.
    SceneObject& sensor = box("Bay Sensor", {0, 0, 0}, {2, 2, 2}, true);
    SceneObject& car = scenes().createObject("Car");
    car.transform().setPosition({-10, 0, 0});
    auto* rb = car.addComponent<RigidBody>();
    // Kinematic, so it goes only where the loop puts it and does not fall.
    rb->setKinematic(true);
    box("Parking", {-10, 0, 0}, {1, 1, 1}, true, &car);
    auto& sensorHears = record(sensor);

    // 120 frames of 0.2 m carry the car from x = -10 to 14. The volumes overlap while its centre
    // is between -1.5 and 1.5, about 15 frames, so both the enter and the exit fall inside the
    // loop.
    for (int i = 0; i < 120; ++i) {
        car.transform().translate({0.2f, 0, 0}, Space::World);
        engine.runFrame(1.0 / 60);
    }

    EXPECT_EQ(sensorHears.enters, 1);
    EXPECT_EQ(sensorHears.exits, 1);
    ASSERT_EQ(sensorHears.enteredBy.size(), 1u);
    // The name is that of the object with the collider, not of the Car that owns the body.
    EXPECT_EQ(sensorHears.enteredBy[0], "Parking");
}

TEST_F(ContactRules, AStaticVolumeMovedByTheGameMeetsWhatIsThere) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    body("Rock", {5, 0.5f, 0}, {1, 1, 1});
    // Its underside lies level with the top of the ground, but static against static does not
    // count, so the expected number of enters starts at 0.
    SceneObject& zone = box("Zone", {-5, 1, 0}, {2, 2, 2}, true);
    auto& zoneHears = record(zone);
    run(0.5);
    EXPECT_EQ(zoneHears.enters, 0);
    // The zone has no body and jumps in one go, so the next steps must notice the new position by
    // themselves.
    zone.transform().setPosition({5, 1, 0});  // the next objective's zone moves into place
    run(0.1);
    EXPECT_EQ(zoneHears.enters, 1);
}

// Both B and the solid Wall overlap A, yet neither is reported: with no body on either side there
// is no event. The Parking volume above is seen because it belongs to a kinematic body.
TEST_F(ContactRules, StaticTriggersDoNotSeeEachOther) {
    auto& a = record(box("A", {0, 0, 0}, {2, 2, 2}, true));
    box("B", {0.5f, 0, 0}, {2, 2, 2}, true);
    box("Wall", {0, 0, 0.5f}, {1, 1, 1});
    run(0.5);
    EXPECT_EQ(a.enters, 0);
}

TEST_F(ContactRules, CollisionReportsWorldContactPoints) {
    SceneObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    ground.setTag("Terrain");
    SceneObject& crate = body("Crate", {3, 2, -2}, {1, 1, 1});
    auto& crateHears = record(crate);

    run(2.0);

    ASSERT_EQ(crateHears.collisions.size(), 1u);  // resting does not re-enter
    const Collision& hit = crateHears.collisions[0];
    EXPECT_EQ(hit.object().tag(), "Terrain");
    // The ground is a collider without a body, so there is none to report.
    EXPECT_EQ(hit.rigidbody, nullptr);
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(hit.contacts.empty());
    for (const ContactPoint& p : hit.contacts) {
        EXPECT_NEAR(p.point.y, 0.f, 0.05f);
        // Half the crate's width is 0.5, and 0.05 is allowed on top, so points at its corners pass
        // too.
        EXPECT_NEAR(p.point.x, 3.f, 0.55f);
        EXPECT_NEAR(p.point.z, -2.f, 0.55f);
        EXPECT_GT(p.normal.y, 0.9f);  // from the ground towards the crate
    }
}

// Disabling, deactivating and destroying all end a contact without an exit; the count the
// sensor keeps stays as it was.
TEST_F(ContactRules, RemovingAColliderMidContactReportsNoExit) {
    enum class How { DisableCollider, DeactivateObject, DestroyObject };
    for (How how : {How::DisableCollider, How::DeactivateObject, How::DestroyObject}) {
        SCOPED_TRACE(static_cast<int>(how));
        SceneObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        SceneObject& sensor = box("Sensor", {0, 1, 0}, {4, 2, 4}, true);
        SceneObject& rock = body("Rock", {0, 0.6f, 0}, {1, 1, 1});
        // Pinned, so that while its collider is off it does not fall out of the sensor.
        rock.getComponent<RigidBody>()->setKinematic(true);
        auto& sensorHears = record(sensor);
        // The rock starts inside the sensor, and that overlap alone must count as an enter.
        run(0.5);
        ASSERT_EQ(sensorHears.enters, 1);

        switch (how) {
            case How::DisableCollider:
                rock.getComponent<BoxCollider>()->setEnabled(false);
                break;
            case How::DeactivateObject:
                rock.setActive(false);
                break;
            case How::DestroyObject:
                scenes().destroy(rock);
                break;
        }
        run(0.5);
        EXPECT_EQ(sensorHears.exits, 0);
        EXPECT_EQ(sensorHears.enters, 1);

        // Coming back while still inside counts as a new contact, so enters goes from 1 to 2 with
        // no exit between. A destroyed rock cannot return and its count stays at 1.
        if (how == How::DisableCollider)
            rock.getComponent<BoxCollider>()->setEnabled(true);
        if (how == How::DeactivateObject)
            rock.setActive(true);
        run(0.5);
        EXPECT_EQ(sensorHears.exits, 0);
        EXPECT_EQ(sensorHears.enters, how == How::DestroyObject ? 1 : 2);

        scenes().destroy(ground);
        scenes().destroy(sensor);
        // A destroyed rock must not be touched again through the old reference.
        if (how != How::DestroyObject)
            scenes().destroy(rock);
        run(0.1);
    }
}

TEST_F(ContactRules, MakingABodyKinematicInsideASensorKeepsTheContact) {
    SceneObject& sensor = box("Sensor", {0, 0, 0}, {4, 4, 4}, true);
    SceneObject& car = body("Car", {0, 3, 0}, {1, 1, 1}, 1200.f);  // falls into the sensor
    auto& sensorHears = record(sensor);
    // In 0.4 s the car falls about 0.8 m, so its underside drops from 2.5 to about 1.7, below the
    // sensor's top at 2, while most of it is still outside.
    run(0.4);
    ASSERT_EQ(sensorHears.enters, 1);

    // Switching the kind of body must not drop and remake the contact, or the sensor would count a
    // second enter or an exit.
    car.getComponent<RigidBody>()->setKinematic(true);
    const glm::vec3 frozenAt = car.transform().position();
    run(2.0);

    EXPECT_EQ(sensorHears.enters, 1);
    EXPECT_EQ(sensorHears.exits, 0);
    // Nothing below it, yet the simulation no longer moves it.
    EXPECT_EQ(car.transform().position(), frozenAt);
    // It was falling when it was frozen, and that speed must not linger.
    EXPECT_EQ(car.getComponent<RigidBody>()->velocity(), glm::vec3(0));

    car.getComponent<RigidBody>()->isKinematic = false;  // the field alone works too
    // From about 2.2 the centre has to drop below -2.5 to leave the sensor, roughly one second of
    // falling.
    run(3.0);
    EXPECT_EQ(sensorHears.enters, 1);
    EXPECT_EQ(sensorHears.exits, 1);  // falls out of the bottom once free again
}

TEST_F(ContactRules, KinematicBodyMeetsStaticCollidersOnlyWhenItAsks) {
    for (bool asks : {false, true}) {
        SCOPED_TRACE(asks);
        SceneObject& terrain = box("Terrain", {0, -0.5f, 0}, {20, 1, 20});
        SceneObject& bucket = scenes().createObject("Bucket");
        bucket.transform().setPosition({0, 2, 0});
        auto* rb = bucket.addComponent<RigidBody>();
        rb->setKinematic(true);
        // Off, a kinematic body passes through static colliders without a collision event. On, it
        // hears of them but is still not stopped.
        rb->contactsWhenKinematic = asks;
        box("Teeth", {0, 2, 0}, {1, 0.5f, 1}, false, &bucket);
        auto& bucketHears = record(bucket);

        // 60 frames of 0.05 m lower the bucket from 2 to -1. The teeth are 0.5 high and meet the
        // terrain when their centre reaches 0.25, after about 35 frames.
        for (int i = 0; i < 60; ++i) {
            bucket.transform().translate({0, -0.05f, 0}, Space::World);
            engine.runFrame(1.0 / 60);
        }
        EXPECT_EQ(bucketHears.collisions.size(), asks ? 1u : 0u);
        EXPECT_LT(bucket.transform().position().y, 0.f);  // nothing pushed it back
        scenes().destroy(terrain);
        scenes().destroy(bucket);
        run(0.1);
    }
}

TEST_F(ContactRules, EventsReachTheColliderObjectAndTheBodyObjectOnly) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& truck = scenes().createObject("Truck");
    truck.transform().setPosition({0, 2, 0});
    truck.addComponent<RigidBody>()->setMass(10.f);
    SceneObject& chassis = box("Chassis", {0, 2, 0}, {2, 0.5f, 3}, false, &truck);
    // Rests exactly on top of the chassis, its underside 2.25 above the ground, so it is part of
    // the same body but has no contact of its own.
    SceneObject& cabin = box("Cabin", {0, 2.75f, 1}, {2, 1, 1}, false, &truck);
    auto& truckHears = record(truck);
    auto& chassisHears = record(chassis);
    auto& cabinHears = record(cabin);
    // A second recorder on the same object, switched off: a disabled component gets no events even
    // though its neighbour does.
    auto& mutedHears = record(truck);
    mutedHears.setEnabled(false);

    run(2.0);

    EXPECT_EQ(truckHears.collisions.size(), 1u);
    EXPECT_EQ(chassisHears.collisions.size(), 1u);
    EXPECT_EQ(cabinHears.collisions.size(), 0u);  // the cabin never touched the ground
    EXPECT_EQ(mutedHears.collisions.size(), 0u);
    // One compound body: the cabin rides on the chassis and both came down together.
    EXPECT_NEAR(chassis.transform().position().y, 0.25f, 0.05f);
    // The starting offset of 0.75 between cabin and chassis is kept: 0.25 + 0.75 = 1.
    EXPECT_NEAR(cabin.transform().position().y, 1.f, 0.05f);
    // The chassis has no body of its own, so the collider finds the one on its parent.
    EXPECT_EQ(chassis.getComponent<BoxCollider>()->attachedRigidbody(),
              truck.getComponent<RigidBody>());
}

// Callbacks that remove what is being reported: the rest of the step's events skip it.
class RemoveOnEnter : public Component {
  public:
    void onTriggerEnter(Collider& other) override {
        ++heard;
        // Called while the step's events are still being handed out, so events that name this
        // object may still be waiting.
        scenes().destroy(other.object());
        if (disableSelf)
            object().getComponent<BoxCollider>()->setEnabled(false);
    }
    int heard = 0;
    // When set, the first event also switches off the listener's own volume, so later events of
    // that step must not reach it.
    bool disableSelf = false;
};

TEST_F(ContactRules, RemovalsDuringCallbacksWaitForTheStepToEnd) {
    SceneObject& drill = box("Drill", {0, 0, 0}, {6, 1, 6}, true);
    auto* breaker = drill.addComponent<RemoveOnEnter>();
    breaker->disableSelf = true;
    std::vector<SceneObject*> rocks;
    for (int i = 0; i < 4; ++i) {
        // The rocks stand at x = -1.8, -0.6, 0.6 and 1.8, 0.2 apart, and all have their underside
        // 0.2 above the drill's top. They therefore enter together, which puts several events in
        // one step.
        rocks.push_back(&body("Rock" + std::to_string(i), {i * 1.2f - 1.8f, 1.2f, 0}, {1, 1, 1}));
        // Gives the rocks listeners too, so events go out from both sides of each pair.
        record(*rocks.back());
    }
    run(1.0);
    EXPECT_EQ(breaker->heard, 1);  // the volume switched itself off after the first
    // No pair may remain, neither with the destroyed rock nor with those the volume touched before
    // it was switched off.
    EXPECT_EQ(world.touchingPairCount(), 0u);
}

TEST_F(ContactRules, FrozenTimeBarelyMovesBodies) {
    SceneObject& rock = body("Rock", {0, 10, 0}, {1, 1, 1});
    // Five real seconds become half a millisecond of game time, too little for a visible fall.
    engine.time().setTimeScale(0.0001f);
    run(5.0);
    EXPECT_NEAR(rock.transform().position().y, 10.f, 1e-3f);
    engine.time().setTimeScale(1.f);
    // At normal speed half a second gives a fall of about 1.2 m, to roughly 8.8, so the body was
    // not left stuck by the near stop.
    run(0.5);
    EXPECT_LT(rock.transform().position().y, 9.f);
}

TEST_F(ContactRules, SlowFramesAreCappedInSubSteps) {
    SceneObject& rock = body("Rock", {0, 100, 0}, {1, 1, 1});
    engine.runFrame(5.0);  // a five-second hitch counts as a third of a second at most
    const float fell = 100.f - rock.transform().position().y;
    EXPECT_GT(fell, 0.f);
    // Allows 0.2 s of free fall, about 0.2 m, plus 0.1 m of slack. Simulating the full five
    // seconds would give over 120 m.
    EXPECT_LT(fell, 0.5f * 9.81f * 0.2f * 0.2f + 0.1f);
}

}  // namespace
