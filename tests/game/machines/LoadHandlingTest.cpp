#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "game/machines/Dumper.h"
#include "game/machines/LoadCarrier.h"
#include "game/machines/MachineControl.h"
#include "game/machines/MachineJoints.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// The level 1 machines on flat ground: the excavator pinned at its operating spot, the dumper
// parked beside it, and one rock.
constexpr const char* kSite = R"({
  "objects": [
    {"name": "Ground", "tag": "Terrain", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
    {"prefab": "prefabs/machines/excavator", "name": "Excavator", "position": [0, 1.45, 0],
     "overrides": [{"component": "RigidBody", "set": {"isKinematic": true}}]},
    {"prefab": "prefabs/machines/dumper", "name": "Dumper", "position": [4.8, 0.98, 0.5],
     "overrides": [{"component": "RigidBody", "set": {"isKinematic": true}},
                   {"component": "Dumper", "set": {"items": "Load"}}]},
    {"name": "Load", "children": [{"name": "Slot 1"}, {"name": "Slot 2"}, {"name": "Slot 3"}]},
    {"prefab": "prefabs/loads/rock", "name": "Rock", "position": [0, 30, 20]}
  ]
})";

constexpr const char* kBucket = "Excavator/Turret/Boom/Stick/Bucket Mount/Bucket";

class LoadHandlingTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        loadScene("Site", kSite);
        MachineControl::handTo(&find("Excavator"));
        runFrames(2);
    }
    ~LoadHandlingTest() override { engine::Input::current().clearSource("test"); }

    void hold(const char* axis, float value) {
        engine::Input::current().setAxis("test", axis, value);
    }
    void holdFor(const char* axis, float value, double seconds, double frameTime) {
        hold(axis, value);
        runSeconds(seconds, frameTime);
        hold(axis, 0.f);
        runSeconds(0.3, frameTime);
    }
    void setJoint(const std::string& path, glm::vec3 euler) {
        find("Excavator/" + path).transform().setLocalEulerAngles(euler);
    }
    float jointX(const std::string& path) {
        return MachineJoints::signedAngle(
            find("Excavator/" + path).transform().localEulerAngles().x);
    }
    engine::RigidBody& rock() { return component<engine::RigidBody>("Rock"); }
    void place(glm::vec3 at) {
        rock().teleport(at, glm::quat(1, 0, 0, 0));
        rock().setVelocity(glm::vec3(0.f));
    }
    // The lowest of the bucket's corners, in world height.
    float bucketBottom() {
        float lowest = 1e9f;
        const auto& t = find(kBucket).transform();
        for (float x : {-0.85f, 0.85f})
            for (float y : {-1.06f, 0.f})
                for (float z : {-0.61f, 1.09f})
                    lowest = std::min(lowest, t.transformPoint({x, y, z}).y);
        return lowest;
    }
    // The rock in the bucket's own space: the bucket's inside spans x -0.76..0.76, y -0.94..0,
    // z -0.49..1.0.
    glm::vec3 rockInBucket() {
        return find(kBucket).transform().inverseTransformPoint(find("Rock").transform().position());
    }
    bool inBucket() {
        const glm::vec3 r = rockInBucket();
        return std::abs(r.x) < 0.8f && r.y > -1.f && r.y < 0.1f && r.z > -0.55f && r.z < 1.05f;
    }
    float armDepthInDumper();
};

// Holding the keys flat out never throws the load: the rock rides in the bucket, curled as it is
// after a scoop, through a full lift and a full swing and back, at any frame rate.
TEST_F(LoadHandlingTest, ARockInTheBucketStaysThroughAFullStrengthLiftAndSwing) {
    for (double frameTime : {1.0 / 60, 1.0 / 30, 1.0 / 20}) {
        setJoint("Turret", {0, 0, 0});
        setJoint("Turret/Boom", {10, 0, 0});
        setJoint("Turret/Boom/Stick", {20, 0, 0});
        setJoint("Turret/Boom/Stick/Bucket Mount/Bucket", {-30, 0, 0});
        runFrames(2, frameTime);
        place(find(kBucket).transform().transformPoint({0.f, -0.6f, 0.1f}));
        runSeconds(1.0, frameTime);
        ASSERT_TRUE(inBucket()) << "settled, " << frameTime << " s frames";

        holdFor("Horizontal", -1.f, 2.5, frameTime);
        EXPECT_NEAR(jointX("Turret/Boom"), -45.f, 0.01f);
        EXPECT_TRUE(inBucket()) << "after the lift, " << frameTime << " s frames";
        holdFor("Horizontal1", 1.f, 4.5, frameTime);
        EXPECT_TRUE(inBucket()) << "after the swing, " << frameTime << " s frames";
        holdFor("Horizontal1", -1.f, 4.5, frameTime);
        EXPECT_TRUE(inBucket()) << "after the swing back, " << frameTime << " s frames";
        EXPECT_EQ(component<LoadCarrier>(std::string(kBucket) + "/Load Volume").carried(), 1);
    }
}

// The bed's flared rims and cab guard turn what lands on the edge inwards.
TEST_F(LoadHandlingTest, ARockDroppedOnTheBedsEdgeEndsInTheBed) {
    const glm::vec3 bed = find("Dumper/Tipper/Load Sensor").transform().position();
    struct Case {
        const char* where;
        glm::vec3 offset;
    };
    int counted = 0;
    for (const Case& c : {Case{"0.3 m off the centre", {0.3f, 2.f, 0.3f}},
                          Case{"over the left rim", {-1.15f, 1.5f, 0.f}},
                          Case{"over the right rim", {1.15f, 1.5f, -1.f}},
                          Case{"0.3 m outside the left rim", {-1.45f, 1.5f, 1.f}},
                          Case{"over the cab guard", {0.f, 1.8f, 2.3f}}}) {
        rock().object().setTag("Rock");
        place(bed + c.offset);
        runSeconds(3.0);
        ++counted;
        EXPECT_EQ(component<Dumper>("Dumper").itemCount, counted) << c.where;
    }
}

// The arm is stopped by the ground a little below its surface and by the parked dumper; dragged
// or swung along the ground, the boom lifts the bucket over it instead of stopping dead.
TEST_F(LoadHandlingTest, TheArmStopsAtTheGroundAndTheDumperAndGlidesAlongTheGround) {
    holdFor("Horizontal", 1.f, 3.0, 1.0 / 60);
    const float dug = bucketBottom();
    EXPECT_GT(dug, -0.45f - 0.06f) << "no deeper than the teeth bite";
    EXPECT_LT(dug, -0.3f) << "the teeth are in the ground";
    EXPECT_LT(jointX("Turret/Boom"), 45.f) << "the ground stopped the boom short of its limit";

    const float boomDown = jointX("Turret/Boom");
    holdFor("Vertical", 1.f, 2.5, 1.0 / 60);
    EXPECT_NEAR(jointX("Turret/Boom/Stick"), 30.f, 0.01f) << "the stick went on, along the ground";
    EXPECT_LT(jointX("Turret/Boom"), boomDown - 1.f) << "the boom lifted the bucket over it";
    EXPECT_GT(bucketBottom(), -0.45f - 0.06f);

    setJoint("Turret/Boom", {-10, 0, 0});
    setJoint("Turret/Boom/Stick", {0, 0, 0});
    runFrames(2);
    holdFor("Horizontal1", 1.f, 4.0, 1.0 / 60);
    const float turret =
        MachineJoints::signedAngle(find("Excavator/Turret").transform().localEulerAngles().y);
    EXPECT_LT(turret, 80.f) << "the bucket stopped against the dumper";
    EXPECT_GT(turret, 30.f);
}

// How far the arm's beams (the boom's foot to the stick's pin, and on to the bucket's pin) dip
// below the parked dumper's top where they are over it: its walls' rims over the bed, the cab's
// roof in front. 0 when the arm is clear of it.
float LoadHandlingTest::armDepthInDumper() {
    const auto& dumper = find("Dumper").transform();
    const auto at = [&](const char* path) {
        return dumper.inverseTransformPoint(
            find(std::string("Excavator/") + path).transform().position());
    };
    const glm::vec3 foot = at("Turret/Boom");
    const glm::vec3 pin = at("Turret/Boom/Stick");
    const glm::vec3 end = at("Turret/Boom/Stick/Bucket Mount");
    float deepest = 0.f;
    const auto sample = [&](glm::vec3 a, glm::vec3 b) {
        for (int i = 0; i <= 40; ++i) {
            const glm::vec3 p = glm::mix(a, b, i / 40.f);
            const bool overCab = p.z > 1.55f && p.z < 2.95f;
            const bool overBed = p.z > -2.9f && p.z < 1.1f;
            if (std::abs(p.x) > 1.25f || !(overCab || overBed))
                continue;
            deepest = std::max(deepest, (overCab ? 1.75f : 1.4f) - p.y);
        }
    };
    sample(foot, pin);
    sample(pin, glm::mix(pin, end, 0.85f));  // the last bit is the bucket's
    return deepest;
}

// Lowered with the bucket opened out beyond the dumper, the stick comes to rest on the dumper's
// far rim (or its cab) instead of sinking through it while the bucket goes on down to the ground.
TEST_F(LoadHandlingTest, TheStickAndBoomComeToRestOnTheDumperInsteadOfPassingThrough) {
    struct Case {
        const char* over;
        float turret;
    };
    for (const Case& c : {Case{"the bed", 90.f}, Case{"the cab", 45.f}}) {
        setJoint("Turret", {0, c.turret, 0});
        setJoint("Turret/Boom", {-45, 0, 0});
        setJoint("Turret/Boom/Stick", {-30, 0, 0});
        setJoint("Turret/Boom/Stick/Bucket Mount/Bucket", {85, 0, 0});
        runFrames(2);
        holdFor("Horizontal", 1.f, 4.0, 1.0 / 20);
        EXPECT_LT(armDepthInDumper(), 0.05f) << c.over;
        EXPECT_GT(bucketBottom(), 0.5f) << "the bucket hangs clear of the ground, " << c.over;
    }
}

// The drop marker shows where a load would land: on the ground under the bucket, on the bed's
// floor over the dumper.
TEST_F(LoadHandlingTest, TheDropMarkerLiesStraightBelowTheBucket) {
    find("Excavator/Drop Marker").setActive(true);
    const std::string disc = "Excavator/Drop Marker/Disc";
    struct Case {
        const char* over;
        float turret;
        float stick;
        float height;
    };
    for (const Case& c :
         {Case{"the ground", 0.f, 0.f, 0.f}, Case{"the dumper's bed", 88.f, -20.f, 1.6f}}) {
        setJoint("Turret", {0, c.turret, 0});
        setJoint("Turret/Boom", {-40, 0, 0});
        setJoint("Turret/Boom/Stick", {c.stick, 0, 0});
        runFrames(3);
        ASSERT_TRUE(find(disc).activeSelf()) << c.over;
        const glm::vec3 below = find(kBucket).transform().transformPoint({0.f, -0.9f, 0.15f});
        const glm::vec3 at = find(disc).transform().position();
        EXPECT_NEAR(at.x, below.x, 0.01f) << c.over;
        EXPECT_NEAR(at.z, below.z, 0.01f) << c.over;
        EXPECT_NEAR(at.y, c.height, 0.1f) << c.over;
    }
}

}  // namespace
}  // namespace game
