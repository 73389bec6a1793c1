/*
 * Feeds bodies one at a time into a trigger box at the origin and checks how the collector reacts:
 * the count, the stage that appears, the pointers, the excavator arm's collider and the completion
 * event. The scene text is built with the level-completing flag on or off, and the two tests cover
 * one setting each. A load counts once it has been teleported into the box and physics has run, so
 * deliver does both before anything is checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "game/machines/SandCollector.h"
#include "tests/support/CompletionEar.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// A fill site of three stages at the origin; four loads of sand and a rock wait to the side.
std::string siteScene(bool completeLevel) {
    std::string scene = R"({ "objects": [
    { "name": "Events", "components": [ { "type": "EventManager" } ] },
    { "name": "Arm", "components": [ { "type": "BoxCollider", "enabled": false } ] },
    { "name": "Pointer", "active": false },
    { "name": "Pointer1" },
    { "name": "End Shot", "active": false },
    { "name": "Site", "components": [
        { "type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4] },
        { "type": "SandCollector", "excavatorArm": "Arm", "pointer": "Pointer", "pointer1": "Pointer1",
          "completeLevel": COMPLETE },
        { "type": "EnableDisableObjects", "playOnAwake": false, "enableObjects": [ "End Shot" ] } ],
      "children": [ { "name": "Stage 1", "active": false }, { "name": "Stage 2", "active": false },
                    { "name": "Stage 3", "active": false } ] })";
    // The loads wait at x = 10, 20, 30 and 40 without gravity, well outside the trigger, which
    // reaches 2 from the origin, so none is collected before it is delivered.
    for (int i = 1; i <= 4; ++i) {
        scene += R"(, { "name": "Load )" + std::to_string(i) +
                 R"(", "tag": "Sand", "position": [)" + std::to_string(10 * i) +
                 R"(, 0, 0], "components": [
        { "type": "RigidBody", "useGravity": false }, { "type": "BoxCollider" } ] })";
    }
    scene += R"(, { "name": "Rock", "tag": "Rock", "position": [60, 0, 0], "components": [
        { "type": "RigidBody", "useGravity": false }, { "type": "BoxCollider" } ] } ] })";
    // The 8 is the length of the word COMPLETE. The search is case-sensitive, so the key
    // completeLevel just before it does not match.
    return scene.replace(scene.find("COMPLETE"), 8, completeLevel ? "true" : "false");
}

class SandCollectorTest : public testing_support::GameTest {
  protected:
    void load(bool completeLevel) {
        loadScene("Site", siteScene(completeLevel));
        runFrames(1);
    }
    void deliver(const std::string& load) {
        component<engine::RigidBody>(load).teleport({0, 0, 0}, glm::quat(1, 0, 0, 0));
        // The teleport only moves the body; frames have to run before the trigger's effect can be
        // checked.
        runFrames(2);
    }
    bool shown(const std::string& path) { return find(path).activeSelf(); }
    int count() { return component<SandCollector>("Site").count; }

    testing_support::CompletionEar ear;
};

TEST_F(SandCollectorTest, ThreeLoadsBringUpThreeStagesAndTheLastCompletesThreeSecondsLater) {
    load(true);
    deliver("Rock");
    EXPECT_EQ(count(), 0) << "not sand";
    for (int i = 1; i <= 2; ++i) {
        // Pointer, Pointer1 and the arm are put into the opposite of the state expected below, so
        // the second pass shows that the second load sets them again rather than finding them left
        // over from the first.
        find("Pointer").setActive(false);
        find("Pointer1").setActive(true);
        component<engine::BoxCollider>("Arm").setEnabled(false);
        deliver("Load " + std::to_string(i));
        EXPECT_EQ(count(), i);
        EXPECT_FALSE(shown("Load " + std::to_string(i)));
        EXPECT_TRUE(shown("Site/Stage " + std::to_string(i)));
        EXPECT_FALSE(shown("Site/Stage " + std::to_string(i + 1)));
        EXPECT_TRUE(shown("Pointer")) << "more loads are due";
        EXPECT_FALSE(shown("Pointer1"));
        EXPECT_TRUE(component<engine::BoxCollider>("Arm").enabled());
    }
    // Hidden beforehand, so the check below shows that the last load does not bring it back.
    find("Pointer").setActive(false);
    deliver("Load 3");
    EXPECT_TRUE(shown("Site/Stage 3"));
    EXPECT_FALSE(shown("Pointer")) << "none due any more";
    EXPECT_TRUE(shown("End Shot"));
    // 2.9 s and then 0.2 s more put the three-second mark between the two checks.
    runSeconds(2.9);
    EXPECT_EQ(ear.heard, 0);
    runSeconds(0.2);
    EXPECT_EQ(ear.heard, 1);

    deliver("Load 4");
    EXPECT_EQ(count(), 3) << "a fourth load is ignored";
    EXPECT_TRUE(shown("Load 4"));
    // Longer than the three-second delay, so a second completion started by the fourth load would
    // have been heard by now.
    runSeconds(4);
    EXPECT_EQ(ear.heard, 1);
}

TEST_F(SandCollectorTest, WithoutCompleteLevelTheLastStageOnlyShows) {
    load(false);
    for (const char* l : {"Load 1", "Load 2", "Load 3"})
        deliver(l);
    EXPECT_TRUE(shown("Site/Stage 3"));
    EXPECT_FALSE(shown("End Shot"));
    // Waits past the three seconds after which the other test hears completion, so the zero is not
    // merely an early reading.
    runSeconds(4);
    EXPECT_EQ(ear.heard, 0);
}

}  // namespace
}  // namespace game
