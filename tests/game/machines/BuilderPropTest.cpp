/*
 * Checks the pick-up and delivery of a chain of props by a crane hook. Touching a pickable prop
 * hangs it on the hook, switches on its builder zone, hides its pointer and makes the next prop
 * pickable. Carrying it into the zone consumes it and builds a piece there. A static flag shared
 * by the props allows one to be carried at a time, so delivery and scene loading both have to
 * clear it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Engine.h"
#include "game/machines/Builder.h"
#include "game/machines/BuilderProp.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// The piece a zone builds, stored as the asset that the zones name in _prefab.
constexpr const char* kPiece =
    R"({ "name": "Panel", "components": [ { "type": "AnimateObject" } ] })";

// Two props in a chain, each with its marker and its own builder zone (off until its prop is
// taken); the crane's hook is the carrying tool.
constexpr const char* kChain = R"({ "objects": [
    { "name": "Hook", "tag": "Builder", "position": [0, 50, 0], "components": [
        { "type": "RigidBody", "isKinematic": true, "useGravity": false },
        { "type": "BoxCollider", "isTrigger": true } ] },
    { "name": "Prop A", "tag": "Prop", "position": [0, 0, 0], "components": [
        { "type": "BoxCollider", "isTrigger": true },
        { "type": "BuilderProp", "builder": "Zone A", "nextProp": "Prop B", "pointer": "Pointer A", "pickable": true } ] },
    { "name": "Prop B", "tag": "Prop", "position": [5, 0, 0], "components": [
        { "type": "BoxCollider", "isTrigger": true },
        { "type": "BuilderProp", "builder": "Zone B", "pointer": "Pointer B" } ] },
    { "name": "Pointer A" }, { "name": "Pointer B" },
    { "name": "Zone A", "active": false, "position": [20, 0, 0], "components": [
        { "type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3] },
        { "type": "Builder", "playOnAwake": false, "interactableTag": "Prop", "destroyInteractable": true,
          "_props": "Zone A/Slots", "_prefab": "pieces/panel" } ],
      "children": [ { "name": "Marker" }, { "name": "Slots", "children": [ { "name": "Slot" } ] } ] },
    { "name": "Zone B", "active": false, "position": [40, 0, 0], "components": [
        { "type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3] },
        { "type": "Builder", "playOnAwake": false, "interactableTag": "Prop", "destroyInteractable": true,
          "_props": "Zone B/Slots", "_prefab": "pieces/panel" } ],
      "children": [ { "name": "Marker" }, { "name": "Slots", "children": [ { "name": "Slot" } ] } ] }
  ] })";

class BuilderPropTest : public testing_support::GameTest {
  protected:
    // The piece is written before the scene loads, so that the prefab name in the zones can be
    // resolved.
    void SetUp() override {
        writeAsset("pieces/panel.json", kPiece);
        loadScene("Chain", kChain);
        runFrames(1);
    }
    // The hook goes there, and back up.
    void moveHook(glm::vec3 to) {
        // The hook is moved by its transform, and the frames that follow give the physics time to
        // report the trigger contact.
        find("Hook").transform().setPosition(to);
        runFrames(3);
    }
    void dipOnto(const std::string& prop) {
        // Read before the hook moves, because a prop that is picked up travels with it and its
        // position would change.
        const glm::vec3 at = find(prop).transform().position();
        moveHook(at);
        moveHook(at + glm::vec3(0, 50, 0));
    }
    // A carried prop is a child of the hook, so finding it under that path is the proof; a prop
    // left in place or delivered is not found there.
    bool carried(const std::string& prop) {
        return engine().scenes().find("Hook/" + prop) != nullptr;
    }
    BuilderProp& prop(const std::string& path) { return component<BuilderProp>(path); }
};

// A makes B pickable, but B cannot be taken until A has been delivered to its zone.
TEST_F(BuilderPropTest, OnlyOnePropIsCarriedAtATimeAlongTheChain) {
    // Prop B has no pickable entry in the scene, so touching it first must neither take it nor
    // open its zone.
    dipOnto("Prop B");
    EXPECT_FALSE(carried("Prop B")) << "not pickable yet";
    EXPECT_FALSE(find("Zone B").activeSelf());

    dipOnto("Prop A");
    ASSERT_TRUE(carried("Prop A"));
    EXPECT_NEAR(glm::length(find("Hook/Prop A").transform().position() -
                            find("Hook").transform().position()),
                0.f, 1e-4f)
        << "rides at the tool's own pose";
    EXPECT_TRUE(BuilderProp::picked);
    EXPECT_TRUE(find("Zone A").activeSelf());
    EXPECT_FALSE(find("Pointer A").activeSelf());
    // B becomes pickable as soon as A is taken, so from here only the shared flag keeps the hook
    // from taking both.
    EXPECT_TRUE(prop("Prop B").pickable);

    dipOnto("Prop B");
    EXPECT_FALSE(carried("Prop B")) << "one prop at a time";
    EXPECT_TRUE(find("Pointer B").activeSelf());

    // Prop A rides at the hook's pose, so moving the hook to the middle of the zone brings the
    // prop inside its trigger box.
    moveHook(find("Zone A").transform().position());
    EXPECT_EQ(engine().scenes().find("Hook/Prop A"), nullptr) << "delivered";
    EXPECT_FALSE(BuilderProp::picked);
    // The zone has one slot, and the single delivery adds one to its count.
    EXPECT_EQ(component<Builder>("Zone A").count, 1);
    moveHook({0, 50, 0});

    // The same dip that was refused while A was carried now succeeds, since delivery cleared the
    // flag.
    dipOnto("Prop B");
    EXPECT_TRUE(carried("Prop B"));
    EXPECT_TRUE(find("Zone B").activeSelf());
    EXPECT_FALSE(find("Pointer B").activeSelf());
}

// A restart while a prop hangs on the hook must not leave the new run unable to pick anything.
TEST_F(BuilderPropTest, EachLevelLoadStartsWithNothingCarried) {
    dipOnto("Prop A");
    ASSERT_TRUE(BuilderProp::picked);
    // The flag is static and outlives the scene's objects, so destroying the carried prop is not
    // enough to reset it. It is checked before a frame runs, as loading itself has to clear it.
    ASSERT_TRUE(engine().scenes().loadSceneNow("Chain"));
    EXPECT_FALSE(BuilderProp::picked);
    runFrames(1);
    // Picking the prop up again shows that the new run works and not just that the flag reads
    // false.
    dipOnto("Prop A");
    EXPECT_TRUE(carried("Prop A"));
}

}  // namespace
}  // namespace game
