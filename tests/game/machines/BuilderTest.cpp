/*
 * Runs a Builder component in a small JSON scene and checks what it builds, frame by frame. The
 * fixture writes the piece prefab first, then load() generates the scene, and the tests advance
 * time or teleport a vehicle into the zone. Pieces are counted as children of an object called
 * "Builder"; the scene text has no such object, so it appears only while the component is at work.
 * The tests cover the timing of the pieces, the completion, the optional clean-up and the rule
 * that one right body starts the build once.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "game/machines/Builder.h"
#include "game/machines/BuilderProp.h"
#include "tests/support/CompletionEar.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// The high speeds let a piece reach its slot long before it is measured: the last one appears at 4
// s and is compared with its slot at 6.1 s.
constexpr const char* kPiece = R"({ "name": "Block", "components": [
    { "type": "AnimateObject", "moveSpeed": 100, "rotateSpeed": 100 } ] })";

// A builder zone with its marker, a layout of three slots and a spawn point high above; a van
// (tag Player) and a truck wait to drive in.
std::string builderScene(const std::string& fields, int slots = 3) {
    // Slot names count from 1 but positions from 0, so three slots are "Slot 1" at x = 0, "Slot 2"
    // at x = 2 and "Slot 3" at x = 4. Tests that look up a slot by index must add one.
    std::string layout;
    for (int i = 0; i < slots; ++i)
        layout += std::string(i ? ", " : "") + R"({ "name": "Slot )" + std::to_string(i + 1) +
                  R"(", "position": [)" + std::to_string(2 * i) + ", 0, 5] }";
    // `fields` is spliced in as raw JSON members after nextObjective. The comma is added only when
    // it is not empty, since a trailing one would make the scene invalid JSON.
    return R"({ "objects": [
    { "name": "Events", "components": [ { "type": "EventManager" } ] },
    { "name": "Next", "active": false },
    { "name": "Layout", "children": [ )" +
           layout + R"( ] },
    { "name": "Spawn", "position": [0, 10, 0], "rotation": [0, 90, 0] },
    { "name": "Zone", "position": [0, 0, -20], "components": [
        { "type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4] },
        { "type": "Builder", "_props": "Layout", "_prefab": "pieces/block", "nextObjective": "Next")" +
           (fields.empty() ? "" : ", " + fields) + R"( } ],
      "children": [ { "name": "Marker" } ] },
    { "name": "Van", "tag": "Player", "position": [30, 0, 0], "components": [
        { "type": "RigidBody", "useGravity": false }, { "type": "BoxCollider" } ] },
    { "name": "Truck", "tag": "Untagged", "position": [40, 0, 0], "components": [
        { "type": "RigidBody", "useGravity": false }, { "type": "BoxCollider" } ] }
  ] })";
}

class BuilderTest : public testing_support::GameTest {
  protected:
    // Written before any load, so a test can still replace the file with its own piece before it
    // loads the scene.
    BuilderTest() { writeAsset("pieces/block.json", kPiece); }
    void load(const std::string& fields, int slots = 3) {
        loadScene("Builder", builderScene(fields, slots));
    }
    // A missing holder counts as zero, the same as an empty one. Tests that must know whether the
    // holder itself is gone look it up directly.
    std::size_t pieces() {
        auto* holder = engine().scenes().find("Builder");
        return holder ? holder->childCount() : 0;
    }
    // Puts the body on the zone's own position; the two frames give physics time to report the
    // trigger contact.
    void driveIn(const std::string& body) {
        component<engine::RigidBody>(body).teleport({0, 0, -20}, glm::quat(1, 0, 0, 0));
        runFrames(2);
    }
    Builder& builder() { return component<Builder>("Zone"); }

    testing_support::CompletionEar ear;
};

// Three slots, 2 s apart: pieces at 0, 2 and 4 s, each flying to its own slot; completion at
// 6 s; with destroyBuilder the zone is gone 4 s after that.
TEST_F(BuilderTest, ThreeSlotsFillAtZeroTwoAndFourSecondsAndCompleteAtSix) {
    load(R"("completeLevelOnBuild": true, "destroyBuilder": true)");
    runFrames(1);
    EXPECT_EQ(pieces(), 1u);
    // Each pair lies 0.1 s either side of a moment when something is due: 2 s, 4 s and 6 s. The
    // frame already run counts as 1/60 s, so the first wait is 1.9 - 1/60 s.
    const double at[] = {1.9, 2.1, 3.9, 4.1, 5.9, 6.1};
    const std::size_t expected[] = {1, 2, 2, 3, 3, 3};
    double now = 1.0 / 60;
    for (int i = 0; i < 6; ++i) {
        runSeconds(at[i] - now);
        now = at[i];
        EXPECT_EQ(pieces(), expected[i]) << "at " << at[i] << " s";
        EXPECT_EQ(find("Next").activeSelf(), at[i] > 6.0) << "at " << at[i] << " s";
    }
    EXPECT_EQ(ear.heard, 1);
    for (int i = 0; i < 3; ++i) {
        const auto& piece = *engine().scenes().find("Builder")->child(i);
        EXPECT_NEAR(
            glm::length(piece.transform().position() -
                        find("Layout/Slot " + std::to_string(i + 1)).transform().position()),
            0.f, 1e-4f);
    }
    // The clock stands at 6.1 s, so this reaches 9.9 s, just short of the removal due at 10 s; the
    // next wait ends at 10.2 s.
    runSeconds(3.8);
    EXPECT_NE(engine().scenes().find("Zone"), nullptr);
    runSeconds(0.3);
    EXPECT_EQ(engine().scenes().find("Zone"), nullptr);
    EXPECT_EQ(pieces(), 3u) << "the pieces stay unless told";
}

TEST_F(BuilderTest, AnEmptyLayoutIsCompleteAtTheFirstStep) {
    load("", 0);
    runFrames(1);
    EXPECT_TRUE(find("Next").activeSelf());
    EXPECT_EQ(pieces(), 0u);
}

// Without a spawn point the pieces start at the builder itself; destroyProps clears them after
// the completion.
TEST_F(BuilderTest, PiecesStartAtTheBuilderWithoutASpawnPointAndCanBeClearedAfterwards) {
    // Without a moveSpeed the piece flies at its default, slow enough to be within 0.1 units of
    // the zone after one frame.
    writeAsset("pieces/block.json",
               R"({ "name": "Block", "components": [ { "type": "AnimateObject" } ] })");
    load(R"("destroyProps": true, "destroyWait": 1)");
    runFrames(1);
    ASSERT_EQ(pieces(), 1u);
    // With no spawn point in the scene, the builder has filled the field with its own object.
    EXPECT_EQ(builder()._prefabPosition.get(), &find("Zone"));
    const auto& first = *engine().scenes().find("Builder")->child(0);
    EXPECT_LT(glm::length(first.transform().position() - find("Zone").transform().position()), 0.1f)
        << "one frame of its flight from the zone";
    // Completion comes at 6 s and the clearing 1 s later, so the holder must still be there at
    // about 6.5 s and be gone at about 7.5 s.
    runSeconds(6.5);
    EXPECT_NE(engine().scenes().find("Builder"), nullptr);
    runSeconds(1);
    EXPECT_EQ(engine().scenes().find("Builder"), nullptr);
}

// Waiting for the van: another tag changes nothing; the van starts it once, hides the marker
// and closes the zone; driving in again does nothing more.
TEST_F(BuilderTest, OnlyTheRightBodyStartsItAndOnlyOnce) {
    load(R"("playOnAwake": false, "_prefabPosition": "Spawn", "delay": 1)");
    runFrames(1);
    driveIn("Truck");
    EXPECT_EQ(pieces(), 0u);
    EXPECT_TRUE(find("Zone/Marker").activeSelf());
    // Set only after the truck has been in, so that the van's arrival is what clears it. The flag
    // is static and therefore shared by all tests in the program.
    BuilderProp::picked = true;
    driveIn("Van");
    EXPECT_EQ(pieces(), 1u);
    EXPECT_FALSE(find("Zone/Marker").activeSelf());
    EXPECT_FALSE(component<engine::BoxCollider>("Zone").enabled());
    EXPECT_FALSE(BuilderProp::picked) << "what was carried here is delivered";
    EXPECT_NE(engine().scenes().find("Van"), nullptr);
    // Leaves the zone and returns while the build is still running, about 0.1 s after it began. A
    // second start would push the count past three.
    component<engine::RigidBody>("Van").teleport({30, 0, 0}, glm::quat(1, 0, 0, 0));
    runFrames(2);
    driveIn("Van");
    runSeconds(2.5);
    EXPECT_EQ(pieces(), 3u);
    EXPECT_EQ(builder().count, 3);
}

// Here the van is removed on delivery, and the build it started still goes ahead with its first
// piece.
TEST_F(BuilderTest, ADeliveredBodyCanBeTakenAway) {
    load(R"("playOnAwake": false, "destroyInteractable": true)");
    runFrames(1);
    driveIn("Van");
    runFrames(1);
    EXPECT_EQ(engine().scenes().find("Van"), nullptr);
    EXPECT_EQ(pieces(), 1u);
}

}  // namespace
}  // namespace game
