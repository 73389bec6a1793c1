/*
 * Runs a dumper in a small scene and checks how it counts rocks, what a full load sets off and how
 * its joints answer the input axes. Rocks are teleported through its trigger volume and out again,
 * with frames run in between so that the physics step sees both moves. From the third rock on,
 * each count opens a destination, or, with the end-level flag set, starts the end camera and
 * completes the level later. A test has to call load before anything else, as the fixture has no
 * SetUp of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "game/core/EventManager.h"
#include "game/machines/Dumper.h"
#include "game/machines/MachineControl.h"
#include "game/machines/MachineJoints.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// The dumper's load volume sits at the origin; rocks wait off to the side until thrown in.
std::string dumperScene(bool endLevel) {
    // The flag is spliced in as a bare JSON true or false. The rocks stand from x 20 on, two units
    // apart with half-unit boxes, so they touch neither each other nor the volume, which ends at x
    // 1.
    return std::string(R"({
  "objects": [
    {"name": "Events", "components": [{"type": "EventManager"}]},
    {
      "name": "Dumper",
      "components": [
        {"type": "RigidBody", "isKinematic": true, "useGravity": false},
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "Dumper", "arm": "Dumper/Arm", "body": "Dumper/Body", "items": "Dumper/Load",
         "endCamera": "EndCamera", "nextDestination": ["DestA", "DestB"],
         "endLevelAfterDrop": )") +
           (endLevel ? "true" : "false") + R"(}
      ],
      "children": [
        {"name": "Arm"}, {"name": "Body"},
        {"name": "Load", "position": [0, 1, 0],
         "children": [{"name": "Slot1"}, {"name": "Slot2"}, {"name": "Slot3"}]}
      ]
    },
    {"name": "EndCamera", "active": false,
     "components": [{"type": "Animator", "enabled": false}]},
    {"name": "DestA", "active": false},
    {"name": "DestB", "active": false},
    {"name": "Rock1", "tag": "Rock", "position": [20, 0, 0], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
    {"name": "Rock2", "tag": "Rock", "position": [22, 0, 0], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
    {"name": "Rock3", "tag": "Rock", "position": [24, 0, 0], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
    {"name": "Rock4", "tag": "Rock", "position": [26, 0, 0], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
    {"name": "Rock5", "tag": "Rock", "position": [28, 0, 0], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
    {"name": "Sand", "tag": "Sand", "position": [30, 0, 0], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}
  ]
})";
}

struct CompletionEar {
    int heard = 0;
    void Heard() { ++heard; }
};

class DumperTest : public testing_support::GameTest {
  protected:
    ~DumperTest() override {
        // The handler holds a pointer to ear, so it is removed here, while the members still
        // exist. Clearing the source drops axes a test left held, which could otherwise steer a
        // later test.
        EventManager::UnsubscribeLevelComplete(handler());
        engine::Input::current().clearSource("test");
    }
    void load(bool endLevel) {
        loadScene("Dumper", dumperScene(endLevel));
        EventManager::SubscribeLevelComplete(handler());
        runFrames(1);
    }
    EventManager::Handler handler() {
        return EventManager::Handler::of<CompletionEar, &CompletionEar::Heard>(&ear);
    }
    Dumper& dumper() { return component<Dumper>("Dumper"); }
    // In through the volume and out again, through the physics step.
    void throwIn(const std::string& rock) {
        auto& rb = component<engine::RigidBody>(rock);
        rb.teleport({0.f, 0.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
        // With no velocity and no gravity the rock rests inside the volume for the two frames,
        // instead of drifting out before it is noticed.
        rb.setVelocity({0.f, 0.f, 0.f});
        runFrames(2);
        takeOut(rock);
    }
    void takeOut(const std::string& rock) {
        component<engine::RigidBody>(rock).teleport({0.f, 0.f, 40.f}, glm::quat(1, 0, 0, 0));
        runFrames(2);
    }
    bool active(const std::string& path) { return find(path).activeSelf(); }
    float angleOf(const std::string& path) {
        // Angles past a half turn read as negative, so a joint stored at 280 degrees gives -80 and
        // can be compared with its limits.
        return MachineJoints::signedAngle(find(path).transform().localEulerAngles().x);
    }

    CompletionEar ear;
};

TEST_F(DumperTest, TheThirdRockCompletesALoadOfThree) {
    load(false);
    throwIn("Sand");
    throwIn("Rock1");
    throwIn("Rock2");
    // Three items have passed through by now, but the sand does not count because of its tag.
    EXPECT_EQ(dumper().itemCount, 2);
    EXPECT_FALSE(active("DestA"));
    EXPECT_TRUE(component<engine::RigidBody>("Dumper").isKinematic);
    EXPECT_EQ(find("Dumper/Load").parent(), &find("Dumper"));

    throwIn("Rock3");
    EXPECT_EQ(dumper().itemCount, 3);
    EXPECT_TRUE(active("DestA"));
    EXPECT_FALSE(active("DestB"));
    EXPECT_FALSE(component<engine::RigidBody>("Dumper").isKinematic) << "released to drive on";
    // The path is now "Load" rather than "Dumper/Load": the full load has been detached to the
    // scene root. Its world height is still the 1 unit it had above the dumper's origin, so
    // detaching keeps the world position.
    EXPECT_EQ(find("Load").parent(), nullptr);
    EXPECT_NEAR(find("Load").transform().position().y, 1.f, 1e-4f) << "stays where it was";
    EXPECT_EQ(ear.heard, 0);
}

TEST_F(DumperTest, ARockThatBouncesOutAndBackInCountsOnce) {
    load(false);
    throwIn("Rock1");
    throwIn("Rock1");
    throwIn("Rock1");
    EXPECT_EQ(dumper().itemCount, 1);
    // Counting a rock takes its tag away, which is why the second and third passes are ignored. A
    // rock has to be tagged again before it can count again.
    EXPECT_EQ(find("Rock1").tag(), "Untagged");
}

// The last destination is the one used once the list runs out.
TEST_F(DumperTest, LaterLoadsMoveThroughTheDestinationsAndStayOnTheLast) {
    load(false);
    for (const char* rock : {"Rock1", "Rock2", "Rock3"})
        throwIn(rock);
    EXPECT_TRUE(active("DestA"));
    throwIn("Rock4");
    EXPECT_TRUE(active("DestB"));
    // Switched off by hand so that the next check proves the fifth rock activates it again. The
    // index goes 0, 1, 1 for rocks three to five and never runs past the list.
    find("DestB").setActive(false);
    throwIn("Rock5");
    EXPECT_TRUE(active("DestB"));
    EXPECT_EQ(dumper().destCount, 1);
    EXPECT_EQ(dumper().itemCount, 5);
}

TEST_F(DumperTest, AFullLoadEndsTheLevelAfterFiveSecondsOfTheEndShot) {
    load(true);
    for (const char* rock : {"Rock1", "Rock2", "Rock3"})
        throwIn(rock);
    EXPECT_TRUE(active("EndCamera"));
    EXPECT_TRUE(component<engine::Animator>("EndCamera").enabled());
    EXPECT_FALSE(active("DestA"));
    // The frames throwIn still runs after the third rock is counted use up a little of the five
    // seconds; the 0.2 second margin leaves room for them. The next 0.3 seconds go past the mark.
    runSeconds(4.8);
    EXPECT_EQ(ear.heard, 0);
    runSeconds(0.3);
    EXPECT_EQ(ear.heard, 1);
}

TEST_F(DumperTest, InControlTheBodyTipsToMinusEightyAndTheArmStaysInItsRange) {
    load(false);
    // Vertical1 tips the body and Horizontal1 moves the arm. Both are held before control is
    // handed over, so the first half second shows that input alone moves nothing.
    engine::Input::current().setAxis("test", "Vertical1", -1.f);
    engine::Input::current().setAxis("test", "Horizontal1", 1.f);
    runSeconds(0.5);
    EXPECT_EQ(angleOf("Dumper/Body"), 0.f) << "not the machine in control";
    MachineControl::handTo(&find("Dumper"));
    runSeconds(0.5);
    // Half a second at 60 degrees a second would be 30. The ramp to full speed takes 0.15 seconds
    // at half speed on average, which costs 60 x 0.075 = 4.5 degrees and leaves 25.5.
    EXPECT_NEAR(angleOf("Dumper/Body"), -(30.f - 60.f * 0.075f), 0.05f) << "ramped to 60 a second";
    runSeconds(1.5);
    EXPECT_NEAR(angleOf("Dumper/Body"), -80.f, 1e-3f);
    // The arm has been pushed upwards all this time, but 0 is the upper end of its range. Only the
    // reversed axis below moves it, down to -90.
    EXPECT_NEAR(angleOf("Dumper/Arm"), 0.f, 1e-3f);
    engine::Input::current().setAxis("test", "Horizontal1", -1.f);
    runSeconds(2);
    EXPECT_NEAR(angleOf("Dumper/Arm"), -90.f, 1e-2f);
}

}  // namespace
}  // namespace game
