#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "game/course/Traffic.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// A traffic car on a straight road along +z in lane x: its solid body tagged "Traffic", the space
// in front of it (2 to 7 m ahead of its middle) an untagged trigger volume, one wheel.
std::string car(const char* name, float lane, float from, float speed) {
    return fmt::format(R"(
    {{"name": "{0} Road", "children": [{{"name": "A", "position": [{1}, 0, {2}]}},
                                        {{"name": "B", "position": [{1}, 0, 900]}}]}},
    {{"name": "{0}", "tag": "Traffic", "components": [
      {{"type": "RigidBody", "isKinematic": true, "useGravity": false}},
      {{"type": "BoxCollider", "size": [1.8, 1.4, 4], "center": [0, 0.8, 0]}},
      {{"type": "PathMover", "path": "{0} Road", "speed": {3}, "loopType": 2}},
      {{"type": "Traffic", "wheels": "{0}/Wheels"}}],
     "children": [
      {{"name": "Front Volume", "position": [0, 0.8, 4.5],
        "components": [{{"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 5]}}]}},
      {{"name": "Wheels", "children": [{{"name": "Wheel", "position": [0.8, 0.35, 1.3]}}]}}]}},)",
                       name, lane, from, speed);
}

// The player's vehicle with two solid parts, as the machines have, and a prop and a wall on the
// first lane further on.
std::string scene() {
    return "{\"objects\": [" + car("Car", 0, 0, 5) + car("Chaser", 20, 0, 6) +
           car("Lead", 20, 24, 2) + car("Van", -20, 0, 5) + R"(
    {"name": "Pickup", "tag": "Player", "position": [50, 0, 0], "components": [
      {"type": "RigidBody", "useGravity": false, "mass": 1200}],
     "children": [
      {"name": "Body", "tag": "Player", "position": [0, 0.9, 0],
       "components": [{"type": "BoxCollider", "size": [1.8, 0.6, 4.2]}]},
      {"name": "Cabin", "tag": "Player", "position": [0, 1.55, -0.2],
       "components": [{"type": "BoxCollider", "size": [1.7, 0.7, 1.8]}]}]},
    {"name": "Wall", "position": [-20, 1, 40],
     "components": [{"type": "BoxCollider", "size": [6, 2, 0.5]}]},
    {"name": "Crate", "tag": "Rock", "position": [-20, 0.8, 70], "components": [
      {"type": "RigidBody", "useGravity": false, "mass": 30},
      {"type": "BoxCollider", "size": [1, 1, 1]}]}
  ]})";
}

class TrafficTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        loadScene("Road", scene());
        runFrames(1);
    }
    float z(const std::string& path) { return find(path).transform().position().z; }
    bool stopped(const std::string& path) { return component<Traffic>(path).stopped(); }
    void placePickup(glm::vec3 at) {
        component<engine::RigidBody>("Pickup").teleport(at, glm::quat(1.f, 0.f, 0.f, 0.f));
        component<engine::RigidBody>("Pickup").setVelocity(glm::vec3(0.f));
        runFrames(2);
    }
    // Runs until the car has halted; the pickup stands in the road 30 m ahead of it.
    void haltCarWithThePickup() {
        placePickup({0, 0, z("Car") + 30.f});
        for (int i = 0; i < 600 && !stopped("Car"); ++i)
            runFrames(1);
        ASSERT_TRUE(stopped("Car"));
    }
    float wheelTurn(const std::string& car, double seconds, double frameTime) {
        const glm::quat before = find(car + "/Wheels/Wheel").transform().localRotation();
        runSeconds(seconds, frameTime);
        const glm::quat after = find(car + "/Wheels/Wheel").transform().localRotation();
        const float w = std::abs((glm::inverse(before) * after).w);
        return glm::degrees(2.f * std::acos(std::min(1.f, w)));
    }
};

TEST_F(TrafficTest, ThePickupInFrontHaltsTheCarWhichDrivesOnFromThereOnceItHasLeft) {
    haltCarWithThePickup();
    const float halted = z("Car");
    EXPECT_NEAR(halted, 30.f - 2.1f - 7.f, 0.3f) << "halts as the volume reaches the pickup";
    runSeconds(2.0);
    EXPECT_FLOAT_EQ(z("Car"), halted);
    // Pulling out forwards the cabin clears the volume before the body does: the car waits for
    // the whole pickup to have gone.
    placePickup({0, 0, halted + 4.5f});
    placePickup({0, 0, halted + 8.5f});
    EXPECT_TRUE(stopped("Car"));
    placePickup({30, 0, 30});
    EXPECT_FALSE(stopped("Car"));
    const float resumed = z("Car");
    EXPECT_GT(resumed, halted);
    EXPECT_LT(resumed, halted + 0.2f) << "from where it stopped, two frames on";
    runSeconds(1.0);
    EXPECT_NEAR(z("Car"), resumed + 5.f, 0.1f);
}

// A car that catches up with a slower one waits behind it and goes on as it moves off, again and
// again, with the player nowhere near; the one in front never notices.
TEST_F(TrafficTest, TwoCarsThatMeetBothDriveOnWithoutThePlayer) {
    bool chaserHalted = false, leadHalted = false;
    for (int i = 0; i < 60 * 12; ++i) {
        runFrames(1);
        chaserHalted = chaserHalted || stopped("Chaser");
        leadHalted = leadHalted || stopped("Lead");
    }
    EXPECT_TRUE(chaserHalted);
    EXPECT_FALSE(leadHalted);
    // Middle to middle: the 7 m to the end of its volume and half the car in front.
    const float gap = z("Lead") - z("Chaser");
    EXPECT_NEAR(gap, 9.f, 0.3f) << "it keeps to the end of its volume behind";
    const float chaser = z("Chaser");
    runSeconds(2.0);
    EXPECT_NEAR(z("Chaser") - chaser, 4.f, 0.6f) << "on at the speed of the car ahead";
}

// Walls, props and loads neither halt a car nor let a halted one go.
TEST_F(TrafficTest, OtherBodiesChangeNothing) {
    runSeconds(17.0);  // the van's volume through the wall, its body into the crate
    EXPECT_FALSE(stopped("Van"));
    EXPECT_NEAR(z("Van"), 85.f, 0.3f);

    haltCarWithThePickup();
    auto& crate = component<engine::RigidBody>("Crate");
    crate.teleport({0, 0.8f, z("Car") + 4.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
    runFrames(3);
    crate.teleport({-40, 0.8f, 0}, glm::quat(1.f, 0.f, 0.f, 0.f));
    runFrames(3);
    EXPECT_TRUE(stopped("Car")) << "a prop leaving is not the player leaving";
}

// Wheels turn 600 degrees a second at any frame rate, frozen play or not; a halted car's stand.
TEST_F(TrafficTest, WheelsTurnSixHundredDegreesASecondAtAnyFrameRate) {
    struct Case {
        double frameTime;
        float timeScale;
    };
    for (const Case c :
         {Case{1.0 / 60, 1.f}, Case{1.0 / 30, 1.f}, Case{1.0 / 20, 1.f}, Case{1.0 / 60, 0.0001f}}) {
        engine().time().setTimeScale(c.timeScale);
        EXPECT_NEAR(wheelTurn("Van", 0.2, c.frameTime), 120.f, 1.f)
            << "at " << 1.0 / c.frameTime << " frames a second, time scale " << c.timeScale;
    }
    engine().time().setTimeScale(1.f);
    haltCarWithThePickup();
    EXPECT_NEAR(wheelTurn("Car", 0.2, 1.0 / 60), 0.f, 0.01f);
}

TEST_F(TrafficTest, FrozenPlayHardlyMovesACar) {
    runSeconds(1.0);
    const float before = z("Van");
    engine().time().setTimeScale(0.0001f);
    runSeconds(5.0);
    EXPECT_LT(z("Van") - before, 0.01f);
    EXPECT_FALSE(stopped("Van"));
}

}  // namespace
}  // namespace game
