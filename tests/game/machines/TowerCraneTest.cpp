#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/platform/Engine.h"
#include "game/core/SoundManager.h"
#include "game/machines/MachineControl.h"
#include "game/machines/MachineJoints.h"
#include "game/machines/TowerCrane.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

constexpr const char* kCraneScene = R"({ "objects": [
    { "prefab": "prefabs/core/sound_manager" },
    { "name": "Pads", "active": false },
    { "name": "Crane", "components": [
        { "type": "TowerCrane", "craneInputControls": "Pads", "movingArm": "Crane/Jib",
          "wire": "Crane/Jib/Trolley/Wire", "craneSound": "sounds/hydraulic" } ],
      "children": [ { "name": "Jib", "children": [ { "name": "Trolley", "position": [0, 0, 6],
          "children": [ { "name": "Wire", "scale": [1, 0.72, 1] } ] } ] } ] }
  ] })";

class TowerCraneTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        loadScene("Crane", kCraneScene);
        MachineControl::handTo(&find("Crane"));
        runFrames(1);
    }
    ~TowerCraneTest() override { engine::Input::current().clearSource("test"); }

    void hold(const char* axis, float value) {
        engine::Input::current().setAxis("test", axis, value);
    }
    void release() { engine::Input::current().clearSource("test"); }
    float jib() {
        return MachineJoints::signedAngle(find("Crane/Jib").transform().localEulerAngles().y);
    }
    float wire() { return find("Crane/Jib/Trolley/Wire").transform().localScale().y; }
    float trolley() { return find("Crane/Jib/Trolley").transform().localPosition().z; }
    TowerCrane& crane() { return component<TowerCrane>("Crane"); }
    engine::AudioSource& effects() { return *SoundManager::Instance->soundSource; }
};

TEST_F(TowerCraneTest, ItsPadsShowFromTheFirstFrame) {
    EXPECT_TRUE(find("Pads").activeSelf());
}

// 20 degrees a second at full deflection (ramped over 0.15 s), at any frame rate, up to 180.
TEST_F(TowerCraneTest, TheJibTurnsTwentyDegreesASecondUpToItsLimit) {
    for (double frameTime : {1.0 / 60, 1.0 / 30, 1.0 / 20}) {
        find("Crane/Jib").transform().setLocalEulerAngles({0, 0, 0});
        hold("Horizontal", -1.f);
        runSeconds(1, frameTime);
        EXPECT_NEAR(jib(), -20.f * (1.f - 0.075f), 0.05f) << frameTime << " s frames";
        release();
        runSeconds(0.2, frameTime);
    }
    hold("Horizontal", 1.f);
    runSeconds(12);
    EXPECT_NEAR(jib(), 180.f, 1e-3f);
}

// The wire's timed rate: 0.2 of scale a second, from 0.72 to 1.23 in about 2.55 s (2.55 s at
// full speed, plus half the ramp at the start and the cushion at the end).
TEST_F(TowerCraneTest, TheWirePaysOutAtItsTimedRateBetweenItsLengths) {
    hold("Vertical", -1.f);
    runSeconds(1);
    EXPECT_FLOAT_EQ(wire(), 0.72f);
    hold("Vertical", 1.f);
    runSeconds(1);
    EXPECT_NEAR(wire(), 0.72f + 0.2f * (1.f - 0.075f), 1e-3f);
    runSeconds(1.4);
    EXPECT_LT(wire(), 1.229f) << "2.4 s in";
    runSeconds(0.4);
    EXPECT_NEAR(wire(), 1.23f, 1e-4f) << "2.8 s in: the ramp and the cushion at the end";
    EXPECT_GT(find("Crane/Jib/Trolley/Wire").transform().localScale().x, 0.99f) << "only Y";
    runSeconds(1);
    EXPECT_FLOAT_EQ(wire(), 1.23f);
}

// A crane without a trolley ignores the trolley axis, in motion and in sound; one with a trolley
// runs it along the jib within its range.
TEST_F(TowerCraneTest, TheTrolleyRunsAlongTheJibWhereThereIsOne) {
    hold("Vertical1", 1.f);
    runSeconds(1);
    EXPECT_FLOAT_EQ(trolley(), 6.f);
    EXPECT_FALSE(effects().isPlaying());
    crane().trolley = &find("Crane/Jib/Trolley");
    crane().trolley_min = 3.f;
    crane().trolley_max = 9.f;
    runSeconds(1);
    EXPECT_NEAR(trolley(), 6.f + 2.f * (1.f - 0.075f), 1e-3f);
    EXPECT_TRUE(effects().isPlaying());
    hold("Vertical1", -1.f);
    runSeconds(5);
    EXPECT_FLOAT_EQ(trolley(), 3.f);
}

// The hum follows the controls both ways: turning left is heard as well as turning right.
TEST_F(TowerCraneTest, TheHumPlaysWhileEitherControlIsHeldEitherWay) {
    struct Case {
        const char* axis;
        float value;
    };
    for (const Case& c : {Case{"Horizontal", -1.f}, Case{"Horizontal", 1.f}, Case{"Vertical", -1.f},
                          Case{"Vertical", 0.5f}}) {
        hold(c.axis, c.value);
        runFrames(2);
        EXPECT_TRUE(effects().isPlaying()) << c.axis << " " << c.value;
        EXPECT_EQ(effects().clip, crane().craneSound);
        release();
        runFrames(1);
        EXPECT_FALSE(effects().isPlaying()) << c.axis << " released";
    }
}

}  // namespace
}  // namespace game
