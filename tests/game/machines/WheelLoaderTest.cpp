#include "game/machines/WheelLoader.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "game/machines/MachineControl.h"
#include "game/machines/MachineJoints.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// The real loader on flat ground with a rock beside it, and a task that hands it the axes.
constexpr const char* kYard = R"({"objects": [
  {"name": "Ground", "tag": "Terrain", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
  {"prefab": "prefabs/machines/wheel_loader", "name": "Loader", "position": [0, 1.15, 0]},
  {"name": "Rocks", "children": [
    {"prefab": "prefabs/props/loose_rock", "name": "Rock", "position": [8, 0.3, 0]}]},
  {"name": "Task", "active": false, "components": [{"type": "TakeControl", "machine": "Loader"}]}
]})";

constexpr const char* kBucket = "Loader/Arms/Bucket Level/Bucket";

class WheelLoaderTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        loadScene("Yard", kYard);
        runSeconds(0.5);
    }
    ~WheelLoaderTest() override { engine::Input::current().clearSource("test"); }
    void hold(const char* axis, float value) {
        engine::Input::current().setAxis("test", axis, value);
    }
    void letGo() { engine::Input::current().clearSource("test"); }
    float angleOf(const std::string& path) {
        return MachineJoints::signedAngle(find(path).transform().localEulerAngles().x);
    }
    // The bucket's tilt as the driver sees it: against the chassis, whatever the arms do.
    float bucketTilt() {
        const glm::vec3 down = find(kBucket).transform().up();
        const glm::vec3 chassisUp = find("Loader").transform().up();
        const glm::vec3 ahead = find("Loader").transform().forward();
        return glm::degrees(std::atan2(-glm::dot(down, ahead), glm::dot(down, chassisUp)));
    }
};

TEST_F(WheelLoaderTest, OnlyInControlDoTheArmsRiseAndTheBucketKeepsItsAngleAllTheWayUp) {
    hold("Horizontal", -1.f);
    hold("Vertical1", 1.f);
    runSeconds(0.5);
    EXPECT_EQ(angleOf("Loader/Arms"), 0.f) << "not the machine in control";
    EXPECT_EQ(angleOf(kBucket), 0.f);

    find("Task").setActive(true);
    hold("Vertical1", 0.f);
    runSeconds(4);
    EXPECT_NEAR(angleOf("Loader/Arms"), -60.f, 1e-3f) << "stops at the top";
    EXPECT_NEAR(bucketTilt(), 0.f, 0.5f) << "the linkage keeps the bucket level";
    EXPECT_GT(find(kBucket).transform().position().y, 3.f);
}

// In the bucket, curled and lifted at the full key rate, driven round at full lock and braked: the
// rock stays in the bucket, at 60 and at 20 frames a second, and leaves it only when it dumps.
TEST_F(WheelLoaderTest, ARockRidesAFullStrengthLiftAndDriveAndLeavesOnlyWhenDumped) {
    for (double frame : {1.0 / 60, 1.0 / 20}) {
        SCOPED_TRACE(frame);
        loadScene("Yard", kYard);
        find("Task").setActive(true);
        runSeconds(0.5, frame);
        const glm::vec3 inBucket = find(std::string(kBucket) + "/Floor").transform().position() +
                                   glm::vec3(0, 0.4f, -0.2f);
        component<engine::RigidBody>("Rocks/Rock").teleport(inBucket, glm::quat(1, 0, 0, 0));
        runSeconds(0.5, frame);
        hold("Vertical1", -1.f);
        hold("Horizontal", -1.f);
        runSeconds(1.5, frame);
        letGo();
        hold("Gas", 1.f);
        hold("Steer", 1.f);
        runSeconds(3, frame);
        letGo();
        hold("Brake", 1.f);
        runSeconds(1.5, frame);
        letGo();
        const glm::vec3 rock = find("Rocks/Rock").transform().position();
        const glm::vec3 bucket = find(std::string(kBucket) + "/Floor").transform().position();
        EXPECT_GT(rock.y, 1.f) << "still up in the bucket";
        EXPECT_LT(glm::length(rock - bucket), 1.0f);
        hold("Vertical1", 1.f);
        runSeconds(3, frame);
        letGo();
        EXPECT_LT(find("Rocks/Rock").transform().position().y, 1.f) << "dumped";
    }
}

}  // namespace
}  // namespace game
