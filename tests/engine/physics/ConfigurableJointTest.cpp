#include <functional>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/vehicle/VehicleController.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/engine/vehicle/VehicleFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Pushes its body along and round at set speeds every physics step, as a motor would.
class Driver : public Component {
  public:
    glm::vec3 velocity{0.f};
    glm::vec3 spin{0.f};
    void fixedUpdate() override {
        auto* rb = object().getComponent<RigidBody>();
        rb->setVelocity(velocity);
        rb->setAngularVelocity(spin);
    }
};

// Runs a piece of game code in the middle of a physics step.
class MidStep : public Component {
  public:
    std::function<void()> onStep;
    std::function<void()> onHit;
    void fixedUpdate() override {
        if (auto f = std::exchange(onStep, nullptr))
            f();
    }
    void onCollisionEnter(const Collision&) override {
        if (auto f = std::exchange(onHit, nullptr))
            f();
    }
};

class JointTest : public PhysicsTest {
  protected:
    JointTest() { box("Ground", {0, -0.5f, 0}, {100, 1, 100}); }

    ConfigurableJoint& join(SceneObject& on, SceneObject* to, JointKind kind = JointKind::Fixed) {
        auto* j = on.addComponent<ConfigurableJoint>();
        j->kind = kind;
        j->connect(to ? to->getComponent<RigidBody>() : nullptr);
        return *j;
    }
    // Where `b` sits in `a`'s frame.
    static glm::mat4 relative(SceneObject& a, SceneObject& b) {
        return a.transform().worldToLocal() * b.transform().localToWorld();
    }
};

// The pair overlaps on purpose: held bodies must not push each other apart.
TEST_F(JointTest, AFixedJointHoldsTwoBodiesTogetherWhileOneIsDriven) {
    SceneObject& tractor = body("Tractor", {0, 0.6f, 0}, {1, 1, 2}, 500.f);
    SceneObject& trailer = body("Trailer", {0, 0.6f, -1.9f}, {1, 1, 2}, 200.f);
    auto& hits = record(trailer);
    join(trailer, &tractor);
    tractor.addComponent<Driver>()->velocity = {0, 0, 3};
    run(0.1);
    const glm::mat4 before = relative(tractor, trailer);
    run(2.0);
    tractor.getComponent<Driver>()->spin = {0, 1, 0};
    run(2.0);

    EXPECT_GT(glm::length(tractor.transform().position()), 8.f);
    const glm::mat4 after = relative(tractor, trailer);
    EXPECT_NEAR(glm::distance(glm::vec3(before[3]), glm::vec3(after[3])), 0.f, 0.05f);
    EXPECT_GT(glm::dot(glm::vec3(before[2]), glm::vec3(after[2])), 0.998f);
    for (const Collision& c : hits.collisions)
        EXPECT_NE(c.object().name(), "Tractor");
}

TEST_F(JointTest, AHingeSwingsOnlyWithinItsLimits) {
    struct Case {
        bool limits;
        float torque;           // about the hinge, right-handed
        float lowest, highest;  // how far the swing must reach and where it must stop
    } cases[] = {{true, 60.f, 28.f, 31.f}, {true, -60.f, 9.f, 11.f}, {false, 60.f, 60.f, 181.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.limits << " " << c.torque);
        // A gate leaf hanging on a post: its hinge runs along its left edge, upright.
        SceneObject& gate = body("Gate", {0, 1.5f, 0}, {2, 1, 0.1f}, 20.f);
        auto& hinge = join(gate, nullptr, JointKind::Hinge);
        hinge.anchor = {-1, 0, 0};
        hinge.axis = {0, 1, 0};
        hinge.useLimits = c.limits;
        hinge.minAngle = -10.f;
        hinge.maxAngle = 30.f;
        hinge.connect(nullptr);
        run(0.1);
        float furthest = 0.f;
        for (int i = 0; i < 120; ++i) {
            gate.getComponent<RigidBody>()->addTorque({0, c.torque, 0});
            engine.runFrame(1.0 / 60);
            const float along = c.torque > 0 ? hinge.angle() : -hinge.angle();
            furthest = std::max(furthest, c.limits ? along : std::abs(along));
        }
        // The leaf turns about the post and the post stays where it was.
        EXPECT_GT(furthest, c.lowest);
        EXPECT_LT(furthest, c.highest);
        EXPECT_NEAR(glm::distance(gate.transform().transformPoint({-1, 0, 0}), {-1, 1.5f, 0}), 0.f,
                    0.05f);
        scenes().destroy(gate);
        run(0.05);
    }
}

// Every way a joint can go while it holds a load up in the air: the load drops, and Bullet holds
// nothing that was freed (the ASan build would stop here).
TEST_F(JointTest, AJointGoesCleanlyHoweverItIsRemoved) {
    struct Case {
        const char* how;
        std::function<void(SceneObject& hook, SceneObject& load, MidStep& code)> remove;
        bool loadDrops;
    } cases[] = {
        {"joint destroyed",
         [](SceneObject&, SceneObject& load, MidStep&) {
             scenes().destroy(*load.getComponent<ConfigurableJoint>());
         },
         true},
        {"joint disabled",
         [](SceneObject&, SceneObject& load, MidStep&) {
             load.getComponent<ConfigurableJoint>()->setEnabled(false);
         },
         true},
        {"connected body destroyed",
         [](SceneObject& hook, SceneObject&, MidStep&) {
             scenes().destroy(*hook.getComponent<RigidBody>());
         },
         true},
        {"connected object destroyed",
         [](SceneObject& hook, SceneObject&, MidStep&) { scenes().destroy(hook); }, true},
        {"own body destroyed",
         [](SceneObject&, SceneObject& load, MidStep&) {
             scenes().destroy(*load.getComponent<RigidBody>());
         },
         false},
        {"load deactivated",
         [](SceneObject&, SceneObject& load, MidStep&) { load.setActive(false); }, false},
        {"destroyed in the middle of a step",
         [](SceneObject&, SceneObject& load, MidStep& code) {
             code.onStep = [&load] {
                 scenes().destroy(*load.getComponent<ConfigurableJoint>());
             };
         },
         true},
        {"both bodies and the joint destroyed in one step",
         [](SceneObject& hook, SceneObject& load, MidStep& code) {
             code.onStep = [&hook, &load] {
                 scenes().destroy(*hook.getComponent<RigidBody>());
                 scenes().destroy(*load.getComponent<ConfigurableJoint>());
                 scenes().destroy(*load.getComponent<RigidBody>());
             };
         },
         false},
        {"destroyed from a collision",
         [this](SceneObject&, SceneObject& load, MidStep& code) {
             code.onHit = [&load] {
                 scenes().destroy(*load.getComponent<ConfigurableJoint>());
             };
             body("Stone", {0.4f, 6, 0}, {0.3f, 0.3f, 0.3f}, 5.f);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SceneObject& hook = body("Hook", {0, 5, 0}, {0.4f, 0.4f, 0.4f}, 10.f);
        hook.getComponent<RigidBody>()->setKinematic(true);
        SceneObject& load = body("Load", {0, 4, 0}, {1, 1, 1}, 50.f);
        auto& code = *load.addComponent<MidStep>();
        join(load, &hook);
        run(0.5);
        ASSERT_NEAR(load.transform().position().y, 4.f, 0.05f);
        c.remove(hook, load, code);
        for (double frame : {1.0 / 20, 1.0 / 60})
            run(1.0, frame);
        if (c.loadDrops)
            EXPECT_LT(load.transform().position().y, 1.f);
        else
            EXPECT_EQ(load.getComponent<ConfigurableJoint>() &&
                          load.getComponent<ConfigurableJoint>()->inWorld(),
                      false);
        for (const char* name : {"Hook", "Load", "Stone"}) {
            if (SceneObject* o = scenes().find(name))
                scenes().destroy(*o);
        }
        run(0.05);
    }
}

TEST_F(JointTest, ADisabledJointHoldsAgainWhenEnabled) {
    SceneObject& load = body("Load", {0, 4, 0}, {1, 1, 1}, 50.f);
    auto& joint = join(load, nullptr);
    run(0.5);
    joint.setEnabled(false);
    run(0.2);
    EXPECT_FALSE(joint.inWorld());
    EXPECT_LT(load.transform().position().y, 3.9f);
    joint.setEnabled(true);
    run(0.5);
    EXPECT_TRUE(joint.inWorld());
    EXPECT_NEAR(load.transform().position().y, 4.f, 0.05f);  // pulled back to where it was made
}

// A convoy vehicle's chassis hangs on its body by a joint, on a body of its own below the
// vehicle's. It rides along, and goes with the rest when the vehicle is mounted on the truck.
class ChassisJointTest : public VehicleTest {};

TEST_F(ChassisJointTest, TheChassisRidesOnItsJointAndGoesWithTheVehiclesPhysics) {
    SceneObject& car = spawnPickup();
    SceneObject& chassis = scenes().createObject("Chassis Joint(Clone)", &car);
    chassis.transform().setLocalPosition({0, 1.2f, 0});
    chassis.addComponent<BoxCollider>()->size = {1, 0.2f, 2};
    chassis.addComponent<RigidBody>()->setMass(100.f);
    auto* joint = chassis.addComponent<ConfigurableJoint>();
    joint->connect(car.getComponent<RigidBody>());
    hold("Gas", 1.f);
    hold("Steer", 0.5f);
    run(3.0);
    EXPECT_GT(controller(car).speed(), 10.f);
    EXPECT_TRUE(joint->inWorld());
    EXPECT_NEAR(glm::distance(chassis.transform().localPosition(), {0, 1.2f, 0}), 0.f, 0.1f);

    letGo();
    stripForTheTrailer(car);
    scenes().destroy(*joint);
    scenes().destroy(*chassis.getComponent<RigidBody>());
    run(0.5);
    const glm::vec3 at = chassis.transform().position();
    run(0.5);
    EXPECT_EQ(chassis.transform().position(), at);
}

}  // namespace
