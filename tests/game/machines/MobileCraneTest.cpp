#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/platform/Engine.h"
#include "game/core/SoundManager.h"
#include "game/machines/MachineControl.h"
#include "game/machines/MachineJoints.h"
#include "game/machines/MobileCrane.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// The telescopes start 2 m out along their boom; the upper one may slide 3 m, the lower one the
// default 5. Turret and boom keep their default limits.
constexpr const char* kCraneScene = R"({ "objects": [
    { "prefab": "prefabs/core/sound_manager" },
    { "name": "Crane", "components": [
        { "type": "MobileCrane", "lowerArm": "Crane/Turret/Boom/Lower", "middleArm": "Crane/Turret/Boom/Lower/Middle",
          "body": "Crane/Turret", "arm": "Crane/Turret/Boom", "middleArmExtend": 3,
          "forkClip": "sounds/hydraulic" } ],
      "children": [ { "name": "Turret", "children": [ { "name": "Boom", "children": [
          { "name": "Lower", "position": [2, 0, 0], "children": [
              { "name": "Middle", "position": [2, 0, 0] } ] } ] } ] } ] }
  ] })";

class MobileCraneTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        loadScene("Crane", kCraneScene);
        MachineControl::handTo(&find("Crane"));
        runFrames(1);
    }
    ~MobileCraneTest() override { engine::Input::current().clearSource("test"); }

    void hold(const char* axis, float value) {
        engine::Input::current().setAxis("test", axis, value);
    }
    void release() { engine::Input::current().clearSource("test"); }
    float x(const char* path) { return find(path).transform().localPosition().x; }
    float angle(const char* path, int component) {
        return MachineJoints::signedAngle(find(path).transform().localEulerAngles()[component]);
    }
    MobileCrane& crane() { return component<MobileCrane>("Crane"); }
    engine::AudioSource& effects() { return *SoundManager::Instance->soundSource; }
};

// A held axis ramps up over 0.15 s (half of it lost), then slides 5 units a second.
TEST_F(MobileCraneTest, TelescopesNeverRetractBehindTheirStartAndStopAtStartPlusExtend) {
    struct Case {
        const char* axis;
        const char* section;
        double frameTime;
        float reach;
    };
    for (const Case& c : {Case{"Vertical", "Crane/Turret/Boom/Lower", 1.0 / 60, 5.f},
                          Case{"Horizontal", "Crane/Turret/Boom/Lower/Middle", 1.0 / 60, 3.f},
                          Case{"Vertical", "Crane/Turret/Boom/Lower", 1.0 / 20, 5.f}}) {
        SCOPED_TRACE(c.section);
        find(c.section).transform().setLocalPosition({2, 0, 0});
        hold(c.axis, -1.f);
        runSeconds(1, c.frameTime);
        EXPECT_FLOAT_EQ(x(c.section), 2.f) << "pulled in at the start";
        hold(c.axis, 1.f);
        runSeconds(0.5, c.frameTime);
        EXPECT_NEAR(x(c.section), std::min(2.f + 5.f * (0.5f - 0.075f), 2.f + c.reach), 0.01f);
        runSeconds(1.5, c.frameTime);
        EXPECT_FLOAT_EQ(x(c.section), 2.f + c.reach) << "stops at start + extend";
        hold(c.axis, -1.f);
        runSeconds(0.2, c.frameTime);
        EXPECT_LT(x(c.section), 2.f + c.reach) << "comes back at once from the end";
        release();
        runFrames(10, c.frameTime);
    }
}

// Two full turns and more: the default limit of 360 never stops the turret.
TEST_F(MobileCraneTest, TheTurretTurnsWithoutLimitAtTheDefault360) {
    hold("Horizontal1", 1.f);
    runSeconds(8);
    const float turned = 60.f * (8.f - 0.075f);  // 475.5 degrees
    EXPECT_NEAR(angle("Crane/Turret", 1), turned - 360.f, 0.1f);
    hold("Horizontal1", -1.f);
    runSeconds(12);
    EXPECT_NEAR(angle("Crane/Turret", 1), turned - 60.f * (12.f - 0.3f) + 360.f, 0.3f)
        << "back the other way, through the half turn";
}

// Boom at 0 with the defaults: down keeps it there, up reaches 90 after 90 frames (plus the
// ramp and the cushion at the end) and holds there.
TEST_F(MobileCraneTest, TheBoomLuffsBetweenItsLimitsAtItsRate) {
    hold("Vertical1", -1.f);
    runSeconds(1);
    EXPECT_FLOAT_EQ(angle("Crane/Turret/Boom", 2), 0.f);
    hold("Vertical1", 1.f);
    runSeconds(1.0);
    EXPECT_NEAR(angle("Crane/Turret/Boom", 2), 60.f * (1.f - 0.075f), 0.05f);
    runSeconds(1.0);
    EXPECT_NEAR(angle("Crane/Turret/Boom", 2), 90.f, 1e-3f);
    runSeconds(1);
    EXPECT_NEAR(angle("Crane/Turret/Boom", 2), 90.f, 1e-3f);
    crane().arm_MinAngle = 10.f;
    crane().arm_MaxAngle = 40.f;
    runFrames(1);
    EXPECT_NEAR(angle("Crane/Turret/Boom", 2), 40.f, 1e-3f) << "pulled into a narrower range";
}

// The loop follows "exactly 0 when released": it starts once when any axis is touched and stops
// when all four are let go; a crane not in control stays silent whatever is held.
TEST_F(MobileCraneTest, TheMotionSoundLoopsWhileAnyControlIsHeld) {
    runFrames(5);
    EXPECT_FALSE(crane().playClip);
    EXPECT_FALSE(effects().isPlaying());
    hold("Horizontal1", 0.3f);
    runFrames(1);
    EXPECT_TRUE(crane().playClip);
    EXPECT_TRUE(effects().isPlaying());
    EXPECT_EQ(effects().clip, crane().forkClip);
    hold("Vertical", -1.f);
    hold("Horizontal1", 0.f);
    runFrames(5);
    EXPECT_TRUE(effects().isPlaying()) << "one of four still held";
    release();
    runFrames(1);
    EXPECT_FALSE(crane().playClip);
    EXPECT_FALSE(effects().isPlaying());

    MachineControl::handTo(nullptr);
    hold("Vertical1", 1.f);
    runFrames(5);
    EXPECT_FALSE(effects().isPlaying()) << "not the machine in control";
    MachineControl::handTo(&find("Crane"));
    runFrames(1);
    EXPECT_TRUE(effects().isPlaying());
    find("Crane").setActive(false);
    EXPECT_FALSE(effects().isPlaying()) << "switched off mid-move";
}

}  // namespace
}  // namespace game
