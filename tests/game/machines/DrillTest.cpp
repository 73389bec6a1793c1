/*
 * Moves a drill's trigger over rocks and checks when they break and what is shown meanwhile. A
 * contact starts dust, sound, shaking and a three-second wait that each new contact restarts;
 * losing a contact stops it all. After the wait the touched rocks go one per frame, each leaving a
 * broken copy and lowering the progress bar. The parking is handed over only when the rock's whole
 * group is gone. The tests place the tool with toolTo() and read the drill's public fields along
 * with the scene.
 */
#include "game/machines/Drill.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Engine.h"
#include "game/core/SoundManager.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// A row of rocks 1.5 m apart along X (rock N at x = 1.5 N), each a static metre box, and the
// drill's tool: a trigger on a kinematic body that the test moves. A lone rock waits far away.
std::string drillSite(int rocks) {
    // Metre boxes 1.5 m apart leave gaps of half a metre: rock 0 covers x from -0.5 to 0.5 and
    // rock 1 from 1.0 to 2.0. The tool positions in the tests are worked out from these spans.
    std::string row;
    for (int i = 0; i < rocks; ++i) {
        row += std::string(i ? "," : "") + R"({"name": "Rock )" + std::to_string(i) +
               R"(", "tag": "Rock", "position": [)" + std::to_string(1.5 * i) +
               R"(, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                {"type": "Animator", "controller": "animations/rock_controller"}],
                "children": [{"name": "Look"}]})";
    }
    // The parent object is what makes a group: "Rocks" holds the row and "Lone" a single rock. The
    // tool starts 20 m along Z and 5 m up, clear of both.
    return R"({"objects": [
    {"name": "Events", "components": [{"type": "EventManager"}]},
    {"prefab": "prefabs/core/sound_manager"},
    {"name": "Rocks", "children": [)" +
           row + R"(]},
    {"name": "Lone", "position": [0, 0, 50], "children": [
      {"name": "Rock", "tag": "Rock", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}]},
    {"name": "Tool", "position": [0, 5, 20], "components": [
      {"type": "RigidBody", "isKinematic": true},
      {"type": "BoxCollider", "isTrigger": true, "size": [0.6, 0.6, 0.6]},
      {"type": "Drill", "_brokenRockPrefab": "prefabs/effects/BrokenRock", "_parking": "Parking",
       "_particles": "Dust", "_progressBar": "Panel/Bar", "_clip": "sounds/drill"}]},
    {"name": "Dust", "active": false},
    {"name": "Parking", "active": false},
    {"name": "Panel", "active": false, "children": [{"name": "Bar", "components": [{"type": "Image"}]}]}
  ]})";
}

class DrillTest : public testing_support::GameTest {
  protected:
    void load(int rocks) {
        loadScene("Drill", drillSite(rocks));
        runFrames(1);
    }
    // The tool's centre; it is 0.6 m across, so x = 0.75 with a wider tool touches two rocks.
    void toolTo(glm::vec3 at, float size = 0.6f) {
        find("Tool").transform().setPosition(at);
        auto& volume = component<engine::BoxCollider>("Tool");
        // A call without a size shrinks a widened tool back to 0.6 m. The collider is refreshed
        // only when its size really changes, and without that the new size would not reach the
        // physics shape.
        if (volume.size.x != size) {
            volume.size = glm::vec3(size);
            volume.refresh();
        }
        runFrames(2);
    }
    void toolAway() { toolTo({0, 5, 20}); }
    Drill& drill() { return component<Drill>("Tool"); }
    bool present(const std::string& path) { return engine().scenes().find(path) != nullptr; }
    bool active(const std::string& path) { return find(path).activeSelf(); }
    float fill() { return component<engine::Image>("Panel/Bar").fillAmount(); }
    // No sound source counts as silence, so this can also be asked before anything has played.
    bool drilling() {
        const auto& source = SoundManager::Instance->soundSource;
        return source && source->isPlaying();
    }
    // Needs an Animator on the rock, which those in the row have and the lone one does not.
    bool shaking(const std::string& rock) {
        return component<engine::Animator>(rock).getBool("Vibrate");
    }
    // Broken rocks are looked for among the scene's root objects only, by the name of the copies;
    // each match adds one.
    std::size_t brokenPieces() {
        std::size_t n = 0;
        for (std::size_t i = 0; i < engine().scenes().activeScene()->rootCount(); ++i)
            n += engine().scenes().activeScene()->root(i)->name() == "Broken Rock";
        return n;
    }
};

TEST_F(DrillTest, TwoRocksTouchedTwoSecondsApartBreakOneAFrameThreeSecondsAfterTheSecond) {
    load(3);
    // The tool covers x from -0.5 to 0.1 and so touches rock 0 alone.
    toolTo({-0.2f, 0, 0});
    EXPECT_TRUE(active("Dust"));
    EXPECT_TRUE(drilling());
    EXPECT_TRUE(shaking("Rocks/Rock 0"));
    EXPECT_TRUE(active("Panel")) << "the bar comes up at the first contact";
    // The count is one less than the rocks in the group: three give 2.
    EXPECT_EQ(drill().totalPickables, 2);
    runSeconds(2);
    toolTo({0.75f, 0, 0}, 1.2f);  // still on rock 0, now on rock 1 too
    ASSERT_EQ(drill().interactiveObjects.size(), 2u);
    // Nearly five seconds after the first contact but under three after the second, so nothing may
    // have broken yet.
    runSeconds(2.9);
    EXPECT_TRUE(present("Rocks/Rock 0")) << "the second contact started the three seconds over";

    // Steps one frame at a time to stop exactly when rock 0 goes, while rock 1 is still due. Dust
    // and sound must already be off at that point.
    while (present("Rocks/Rock 0"))
        runFrames(1);
    EXPECT_TRUE(present("Rocks/Rock 1")) << "one rock a frame";
    EXPECT_FALSE(active("Dust"));
    EXPECT_FALSE(drilling());
    EXPECT_FLOAT_EQ(fill(), 0.5f);
    runFrames(1);
    EXPECT_FALSE(present("Rocks/Rock 1"));
    EXPECT_FLOAT_EQ(fill(), 0.f);
    EXPECT_EQ(brokenPieces(), 2u);
    EXPECT_TRUE(present("Rocks/Rock 2")) << "a rock that was never touched stays";
    // The bar has reached zero, yet rock 2 is still in the group, so the group is not finished.
    EXPECT_FALSE(drill().done);
    runFrames(1);
    EXPECT_FALSE(active("Parking"));
    EXPECT_TRUE(drill().interactiveObjects.empty());
}

TEST_F(DrillTest, PullingAwayBeforeThreeSecondsBreaksNothingAndStopsTheDrillAtOnce) {
    load(2);
    toolTo({-0.2f, 0, 0});
    runSeconds(2.8);
    toolAway();
    EXPECT_FALSE(active("Dust"));
    EXPECT_FALSE(drilling());
    EXPECT_FALSE(shaking("Rocks/Rock 0"));
    runSeconds(4);
    EXPECT_TRUE(present("Rocks/Rock 0"));
    EXPECT_EQ(brokenPieces(), 0u);
}

TEST_F(DrillTest, LeavingOneOfTwoRocksStopsBothUntilTheNextContact) {
    load(2);
    toolTo({0.75f, 0, 0}, 1.2f);
    runSeconds(1);
    // The tool now covers x from 1.6 to 2.8: past rock 0, which ends at 0.5, but still on rock 1,
    // which ends at 2.0.
    toolTo({2.2f, 0, 0}, 1.2f);  // off rock 0, still on rock 1
    runSeconds(4);
    EXPECT_TRUE(present("Rocks/Rock 0"));
    EXPECT_TRUE(present("Rocks/Rock 1")) << "breaking resumes only on a new contact";
    // Only rock 0 is touched anew here; the tool never left rock 1. Both break all the same, so a
    // new contact sets off every rock still being touched.
    toolTo({0.75f, 0, 0}, 1.2f);
    runSeconds(3.1);
    EXPECT_FALSE(present("Rocks/Rock 0"));
    EXPECT_FALSE(present("Rocks/Rock 1"));
}

// Five rocks count as four; the bar falls by a quarter a rock and the last one finishes the group.
TEST_F(DrillTest, AWholeGroupCountsDownAndHandsOnToTheParking) {
    load(5);
    // Covers x from -0.6 to 6.6, enough for all five rocks, which span -0.5 to 6.5.
    toolTo({3.f, 0, 0}, 7.2f);
    EXPECT_EQ(drill().totalPickables, 4);
    runSeconds(2.9);
    ASSERT_EQ(brokenPieces(), 0u);
    std::vector<float> bar;  // as each rock breaks; two in one frame would repeat a value
    // Thirty frames, half a second, are ample for five rocks at one a frame, and the limit ends
    // the loop if fewer break.
    for (int frame = 0; frame < 30 && bar.size() < 5; ++frame) {
        runFrames(1);
        while (bar.size() < brokenPieces())
            bar.push_back(fill());
    }
    // With a count of 4 each rock takes off a quarter; the fifth finds the bar at zero and must
    // not push it lower.
    EXPECT_EQ(bar, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.f, 0.f}));
    runFrames(1);
    EXPECT_TRUE(drill().done);
    EXPECT_TRUE(active("Parking"));
    EXPECT_FALSE(active("Panel"));
    EXPECT_EQ(brokenPieces(), 5u);
}

TEST_F(DrillTest, AGroupOfOneCountsAsNoneAndItsRockFinishesTheGroup) {
    load(1);
    toolTo({0, 0, 50});
    // One rock less one is 0, so the bar has no steps to divide into. It must still read exactly 0
    // at the end, and a NaN would fail that check.
    EXPECT_EQ(drill().totalPickables, 0);
    EXPECT_TRUE(active("Panel"));
    runSeconds(3.1);
    EXPECT_FALSE(present("Lone/Rock"));
    EXPECT_TRUE(drill().done);
    EXPECT_TRUE(active("Parking"));
    EXPECT_FALSE(active("Panel"));
    EXPECT_FLOAT_EQ(fill(), 0.f);
}

TEST_F(DrillTest, OnlyRocksCount) {
    load(1);
    // The rock keeps its collider and Animator and loses only its tag, so the tag alone decides
    // whether the drill reacts.
    find("Rocks/Rock 0").setTag("Untagged");
    toolTo({0, 0, 0});
    EXPECT_FALSE(active("Dust"));
    EXPECT_TRUE(drill().interactiveObjects.empty());
}

}  // namespace
}  // namespace game
