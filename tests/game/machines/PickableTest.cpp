/*
 * Moves a grab or a hook onto things in small yards and checks what Pickable does with them. A
 * test sets the tool's position, runs a few frames so the trigger contacts are handled, lifts it
 * away and reads the counters, flags, materials and scene tree. The three fixtures cover heaps and
 * pipes with a progress bar, the calls a level can attach to each event, and a grab that carries
 * sand to a hopper. Each one also listens for level completion. The last test calls the material
 * helper directly, without a scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/platform/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/machines/Pickable.h"
#include "tests/support/CompletionEar.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// A grab and a hook, each a kinematic trigger, parked away from everything; the test moves them
// onto what they should touch. The heap's six pieces stand 3 m apart; the pipes and their
// placeholders share their textures pairwise.
constexpr const char* kYard = R"({ "objects": [
    { "name": "Events", "components": [ { "type": "EventManager" } ] },
    { "name": "Bar Panel", "active": false, "children": [
        { "name": "Bar", "components": [ { "type": "Image", "fillMethod": 1 } ] } ] },
    { "name": "Puff", "active": false },
    { "name": "Grab", "position": [0, 50, 0], "components": [
        { "type": "RigidBody", "isKinematic": true, "useGravity": false },
        { "type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1] },
        { "type": "Pickable", "prefabInstance": "Puff", "progressBar": "Bar Panel/Bar" } ] },
    { "name": "Hook", "position": [0, 50, 20], "components": [
        { "type": "RigidBody", "isKinematic": true, "useGravity": false },
        { "type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1] },
        { "type": "Pickable", "pickableObjectTag": "Pipe", "prefabInstance": "Hook/Attach", "maxPickables": 2 } ],
      "children": [ { "name": "Attach", "position": [0, -0.8, 0], "rotation": [0, 0, 90] } ] },
    { "name": "Heap", "children": [
        { "name": "Piece 1", "tag": "Sand", "position": [0, 0, 0], "components": [ { "type": "BoxCollider" } ] },
        { "name": "Piece 2", "tag": "Sand", "position": [3, 0, 0], "components": [ { "type": "BoxCollider" } ] },
        { "name": "Piece 3", "tag": "Sand", "position": [6, 0, 0], "components": [ { "type": "BoxCollider" } ] },
        { "name": "Piece 4", "tag": "Sand", "position": [9, 0, 0], "components": [ { "type": "BoxCollider" } ] },
        { "name": "Piece 5", "tag": "Sand", "position": [12, 0, 0], "components": [ { "type": "BoxCollider" } ] },
        { "name": "Piece 6", "tag": "Sand", "position": [15, 0, 0], "components": [ { "type": "BoxCollider" } ] } ] },
    { "name": "Concrete Pipe", "tag": "Pipe", "position": [0, 0, 20], "components": [ { "type": "BoxCollider" } ],
      "children": [ { "name": "Look", "components": [ { "type": "MeshRenderer", "material": "materials/pipe_concrete" } ] } ] },
    { "name": "Plastic Pipe", "tag": "Pipe", "position": [3, 0, 20], "components": [ { "type": "BoxCollider" } ],
      "children": [ { "name": "Look", "components": [ { "type": "MeshRenderer", "material": "materials/pipe_plastic" } ] } ] },
    { "name": "Concrete Slot", "tag": "Pipe", "position": [6, 0, 20],
      "components": [ { "type": "BoxCollider", "isTrigger": true },
                      { "type": "MeshRenderer", "material": "materials/pipe_concrete_ghost" } ] },
    { "name": "Plastic Slot", "tag": "Pipe", "position": [9, 0, 20],
      "components": [ { "type": "BoxCollider", "isTrigger": true },
                      { "type": "MeshRenderer", "material": "materials/pipe_plastic_ghost" } ] }
  ] })";

class PickableTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        loadScene("Yard", kYard);
        runFrames(1);
    }

    // Down onto a place and up again, through the physics steps, as a crane does.
    void dip(const std::string& tool, glm::vec3 at) {
        // The tool is placed straight on the spot, with no travel between, so it touches nothing
        // on the way. The frames that follow give the physics time to report the contact.
        find(tool).transform().setPosition(at);
        runFrames(3);
        // Lifts the tool 50 m straight up, clear of the yard, so that the next dip makes a new
        // contact. For a target at height 0 the tool ends at 50, which the pipe test relies on.
        find(tool).transform().setPosition(at + glm::vec3(0, 50, 0));
        runFrames(3);
    }
    void dipOnto(const std::string& tool, const std::string& target) {
        // The target's place is read before the tool moves, so it does not matter that the dip may
        // destroy the target or attach it to the tool.
        dip(tool, find(target).transform().position());
    }
    float bar() { return component<engine::Image>("Bar Panel/Bar").fillAmount(); }
    Pickable& hook() { return component<Pickable>("Hook"); }
    // Reads the material the renderer draws with, so a change made to one slot can be told apart
    // from the look of another.
    const engine::Material& lookOf(const std::string& path) {
        return component<engine::MeshRenderer>(path).drawnMaterial();
    }

    // Built anew with the fixture for each test, so the count starts from nothing each time.
    testing_support::CompletionEar ear;
};

// Six pieces: the heap counts five to scoop, and the fifth scoop, finding two pieces left,
// completes the level and clears the rest.
TEST_F(PickableTest, ASandHeapOfSixPiecesEmptiesItsBarAndTheFifthScoopCompletes) {
    // Each scoop takes a fifth off the bar: 4/5 is left after the first, 1/5 after the fourth.
    const float bars[] = {0.8f, 0.6f, 0.4f, 0.2f};
    for (int i = 0; i < 4; ++i) {
        dipOnto("Grab", "Heap/Piece " + std::to_string(i + 1));
        EXPECT_NEAR(bar(), bars[i], 1e-5f) << "after scoop " << i + 1;
        // One piece goes per scoop, so 6 - (i + 1) = 5 - i are left. With i at most 3 the unsigned
        // subtraction cannot wrap.
        EXPECT_EQ(find("Heap").childCount(), 5u - i);
    }
    // Still five after four scoops: the field holds the heap's full count, not what is left of it.
    EXPECT_EQ(component<Pickable>("Grab").totalPickables, 5);
    // The panel starts switched off in the scene, so the scooping must have shown it.
    EXPECT_TRUE(find("Bar Panel").activeSelf());
    EXPECT_EQ(ear.heard, 0);
    dipOnto("Grab", "Heap/Piece 5");
    EXPECT_EQ(ear.heard, 1);
    // Piece 6 was never touched, yet the heap is gone with it, because the scoop on piece 5 found
    // two left and ended the job.
    EXPECT_EQ(engine().scenes().find("Heap"), nullptr);
}

// A grab that comes down on two pieces at once counts both, not the same piece twice.
TEST_F(PickableTest, TwoPiecesScoopedInOneStepCountSeparately) {
    find("Heap/Piece 2").transform().setPosition({0.4f, 0, 0});
    // Centred between the pieces at 0 and 0.4, the one-metre grab covers -0.3 to 0.7 and so holds
    // the centres of both.
    dip("Grab", {0.2f, 0, 0});
    EXPECT_EQ(find("Heap").childCount(), 4u);
    // Two of the five counted scoops are used in one go, which leaves 3/5. Counting one piece
    // twice would give the same bar but leave five children.
    EXPECT_NEAR(bar(), 0.6f, 1e-5f);
}

// Each scoop leaves a puff where the piece was, for a second.
TEST_F(PickableTest, AScoopLeavesItsEffectForASecond) {
    dipOnto("Grab", "Heap/Piece 3");
    engine::SceneObject* puff = engine().scenes().find("Puff(Clone)");
    ASSERT_NE(puff, nullptr);
    // The copy is switched on although the object it was cloned from is off in the scene.
    EXPECT_TRUE(puff->activeInHierarchy());
    EXPECT_NEAR(puff->transform().position().x, 6.f, 1e-4f);
    // The dip has already used six frames of the effect's life, so 1.1 s more takes it past its
    // second.
    runSeconds(1.1);
    EXPECT_EQ(engine().scenes().find("Puff(Clone)"), nullptr);
}

TEST_F(PickableTest, APipeSetsOnlyIntoThePlaceholderOfItsTexture) {
    dipOnto("Hook", "Concrete Slot");
    EXPECT_FALSE(hook().pickable) << "a placeholder while empty-handed";
    EXPECT_EQ(lookOf("Concrete Slot").getFloat("_Mode"), Pickable::kPlaceholderMode);

    // Keeps a reference to the pipe before it is taken, because its path in the scene changes to
    // "Hook/Concrete Pipe" once it hangs on the hook.
    engine::SceneObject& pipe = find("Concrete Pipe");
    dipOnto("Hook", "Concrete Pipe");
    // Compares addresses: the hook holds the very pipe from the yard, not a copy. ASSERT stops the
    // test here, as the later steps make no sense with an empty hook.
    ASSERT_EQ(hook().pickable.get(), &pipe);
    EXPECT_EQ(pipe.parent(), &find("Hook"));
    // The lifted hook is at height 50 and its attach point 0.8 below, so the pipe rides at 49.2.
    EXPECT_NEAR(pipe.transform().position().y, 50.f - 0.8f, 1e-4f)
        << "at the attach point, riding with the hook";
    // The carried pipe's own collider is off, so it cannot touch slots or other pipes ahead of the
    // hook's trigger.
    EXPECT_FALSE(component<engine::BoxCollider>("Hook/Concrete Pipe").enabled());

    dipOnto("Hook", "Plastic Pipe");
    EXPECT_EQ(hook().pickable.get(), &find("Hook/Concrete Pipe")) << "one pipe at a time";
    // The plastic slot has the right tag but not the concrete pipe's texture, so the pipe stays on
    // the hook, the slot keeps its look and the count stays at 0.
    dipOnto("Hook", "Plastic Slot");
    EXPECT_EQ(hook().pickable.get(), &find("Hook/Concrete Pipe")) << "another texture";
    EXPECT_EQ(lookOf("Plastic Slot").getFloat("_Mode"), Pickable::kPlaceholderMode);
    EXPECT_EQ(hook().objectCount, 0);

    dipOnto("Hook", "Concrete Slot");
    EXPECT_FALSE(hook().pickable);
    // The pipe is not left lying in the slot. The placeholder itself turns solid and stands for
    // it, so the pipe is gone from under the hook.
    EXPECT_EQ(engine().scenes().find("Hook/Concrete Pipe"), nullptr);
    EXPECT_EQ(hook().objectCount, 1);
    // The slot loses the "Pipe" tag the hook looks for, which keeps it from being taken or filled
    // a second time.
    EXPECT_EQ(find("Concrete Slot").tag(), "Untagged");
    const engine::Material& solid = lookOf("Concrete Slot");
    EXPECT_EQ(solid.getFloat("_Mode"), Pickable::kOpaqueMode);
    EXPECT_TRUE(solid.writesDepth());
    EXPECT_FALSE(solid.blends());
    // Checks the queue that takes effect, as the material's own queue value may leave the choice
    // to its shader.
    EXPECT_EQ(solid.effectiveRenderQueue(), engine::Material::kOpaqueQueue);
    EXPECT_EQ(solid.color, (engine::Color{1, 1, 1, 1}));
    EXPECT_FALSE(lookOf("Plastic Slot").writesDepth()) << "the other placeholder is its own";
    // One pipe of the two set by maxPickables is laid, so the level must not be complete yet.
    EXPECT_EQ(ear.heard, 0);
}

TEST_F(PickableTest, TheLastPipeSetCompletesTheLevel) {
    dipOnto("Hook", "Plastic Pipe");
    dipOnto("Hook", "Plastic Slot");
    // The hook is empty on this second visit. A filled slot that still counted would raise
    // objectCount to 2 and complete the level with one pipe laid.
    dipOnto("Hook", "Plastic Slot");
    EXPECT_EQ(hook().objectCount, 1) << "a set placeholder is never matched again";
    EXPECT_EQ(ear.heard, 0);
    dipOnto("Hook", "Concrete Pipe");
    dipOnto("Hook", "Concrete Slot");
    EXPECT_EQ(hook().objectCount, 2);
    // The second pipe brings the count to maxPickables, and completion is told exactly once.
    EXPECT_EQ(ear.heard, 1);
}

// A level's hook that says what it did: each call switches on a flag the test reads and clears.
// Two pipes of one kind, two places for them, and a grab over a heap of three; the closing shot
// stands in for the level-complete event.
constexpr const char* kTalkingHook = R"({ "objects": [
    { "name": "Events", "components": [ { "type": "EventManager" } ] },
    { "name": "Picked", "active": false }, { "name": "Placed", "active": false }, { "name": "Done", "active": false },
    { "name": "Say Picked", "components": [ { "type": "EnableDisableObjects", "playOnAwake": false, "enableObjects": [ "Picked" ] } ] },
    { "name": "Say Placed", "components": [ { "type": "EnableDisableObjects", "playOnAwake": false, "enableObjects": [ "Placed" ] } ] },
    { "name": "Closing Shot", "components": [ { "type": "EnableDisableObjects", "playOnAwake": false, "enableObjects": [ "Done" ] } ] },
    { "name": "Hook", "position": [0, 50, 0], "components": [
        { "type": "RigidBody", "isKinematic": true, "useGravity": false },
        { "type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1] },
        { "type": "Pickable", "pickableObjectTag": "Pipe", "prefabInstance": "Hook/Attach", "maxPickables": 2,
          "onPicked": [ { "target": "Say Picked", "component": "EnableDisableObjects", "method": "HandleObjects" } ],
          "onPlaced": [ { "target": "Say Placed", "component": "EnableDisableObjects", "method": "HandleObjects" } ],
          "onComplete": [ { "target": "Closing Shot", "component": "EnableDisableObjects", "method": "HandleObjects" } ] } ],
      "children": [ { "name": "Attach", "position": [0, -0.8, 0] } ] },
    { "name": "Grab", "position": [0, 50, 20], "components": [
        { "type": "RigidBody", "isKinematic": true, "useGravity": false },
        { "type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1] },
        { "type": "Pickable", "destroyAfterTime": true,
          "onComplete": [ { "target": "Closing Shot", "component": "EnableDisableObjects", "method": "HandleObjects" } ] } ] },
    { "name": "Heap", "children": [
        { "name": "Piece 1", "tag": "Sand", "position": [0, 0, 20], "components": [ { "type": "BoxCollider" } ] },
        { "name": "Piece 2", "tag": "Sand", "position": [3, 0, 20], "components": [ { "type": "BoxCollider" } ] },
        { "name": "Piece 3", "tag": "Sand", "position": [6, 0, 20], "components": [ { "type": "BoxCollider" } ] } ] },
    { "name": "Pipe 1", "tag": "Pipe", "position": [0, 0, 0], "components": [ { "type": "BoxCollider" },
        { "type": "MeshRenderer", "material": "materials/pipe_concrete" } ] },
    { "name": "Pipe 2", "tag": "Pipe", "position": [3, 0, 0], "components": [ { "type": "BoxCollider" },
        { "type": "MeshRenderer", "material": "materials/pipe_concrete" } ] },
    { "name": "Slot 1", "tag": "Pipe", "position": [6, 0, 0], "components": [ { "type": "BoxCollider", "isTrigger": true },
        { "type": "MeshRenderer", "material": "materials/pipe_concrete_ghost" } ] },
    { "name": "Slot 2", "tag": "Pipe", "position": [9, 0, 0], "components": [ { "type": "BoxCollider", "isTrigger": true },
        { "type": "MeshRenderer", "material": "materials/pipe_concrete_ghost" } ] }
  ] })";

class TalkingHookTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        loadScene("Trench", kTalkingHook);
        runFrames(1);
    }
    void dipOnto(const std::string& target, const std::string& tool = "Hook") {
        // Holds whichever tool was named, so in the heap test this is the grab.
        engine::SceneObject& hook = find(tool);
        // Copied before the tool moves: a pipe that gets picked up travels with the hook, and
        // lifting by its live position would go wrong.
        const glm::vec3 at = find(target).transform().position();
        hook.transform().setPosition(at);
        runFrames(3);
        hook.transform().setPosition(at + glm::vec3(0, 50, 0));
        runFrames(3);
    }
    // Which flags are up, then all down again for the next move.
    std::string heard() {
        // Names are joined in the order of the list, not the order of the calls, so two flags up
        // would read "Picked Placed" whichever came first.
        std::string said;
        for (const char* flag : {"Picked", "Placed", "Done"}) {
            engine::SceneObject& f = find(flag);
            if (f.activeSelf())
                said += said.empty() ? flag : std::string(" ") + flag;
            // Switches the flag off whether or not it was up, so the next call to heard() reports
            // just the moves made since this one.
            f.setActive(false);
        }
        return said;
    }

    testing_support::CompletionEar ear;
};

// Each pipe taken on is told; a pipe laid with one still to lay is told; the last one runs the
// closing shot, and the shot, not the hook, completes the level.
TEST_F(TalkingHookTest, TheHookTellsTheLevelEachPipeTakenAndLaidAndHandsTheEndToItsShot) {
    dipOnto("Slot 1");
    EXPECT_EQ(heard(), "") << "a place while empty-handed";
    dipOnto("Pipe 1");
    EXPECT_EQ(heard(), "Picked");
    dipOnto("Pipe 2");
    EXPECT_EQ(heard(), "") << "a second pipe while one is carried";
    // One of two pipes is laid here, so the answer is "Placed". The last pipe below gives "Done"
    // alone, which shows that onComplete runs in place of onPlaced, not after it.
    dipOnto("Slot 1");
    EXPECT_EQ(heard(), "Placed");
    dipOnto("Pipe 2");
    EXPECT_EQ(heard(), "Picked");
    dipOnto("Slot 2");
    EXPECT_EQ(heard(), "Done");
    EXPECT_EQ(component<Pickable>("Hook").objectCount, 2);
    EXPECT_EQ(ear.heard, 0);
}

// A grab's heap used up hands its end to the shot the same way.
TEST_F(TalkingHookTest, AHeapUsedUpHandsTheEndToItsShot) {
    dipOnto("Heap/Piece 1", "Grab");
    EXPECT_EQ(heard(), "");
    // The heap of three counts two scoops. This one finds pieces 2 and 3 left, so it uses up the
    // heap and runs the closing shot.
    dipOnto("Heap/Piece 2", "Grab");
    EXPECT_EQ(heard(), "Done");
    EXPECT_EQ(ear.heard, 0);
}

// A grab that feeds a hopper, its jaws below it; a heap of five pieces (two side by side), the
// hopper's volume away from the heap, and the hopper's group of five loads, all off. The calls
// switch flags: "Loaded" on a full grab, "Emptied" once it is emptied, "Gone" at the heap's end
// (which also clears "Emptied", so a later emptying that ran the call again would show).
constexpr const char* kHopperYard = R"({ "objects": [
    { "name": "Events", "components": [ { "type": "EventManager" } ] },
    { "name": "Flags", "children": [
        { "name": "Loaded", "active": false }, { "name": "Emptied", "active": false }, { "name": "Gone", "active": false },
        { "name": "On Loaded", "components": [ { "type": "EnableDisableObjects", "playOnAwake": false,
            "enableObjects": [ "Flags/Loaded" ], "disableObjects": [ "Flags/Emptied" ] } ] },
        { "name": "On Emptied", "components": [ { "type": "EnableDisableObjects", "playOnAwake": false,
            "enableObjects": [ "Flags/Emptied" ], "disableObjects": [ "Flags/Loaded" ] } ] },
        { "name": "On Gone", "components": [ { "type": "EnableDisableObjects", "playOnAwake": false,
            "enableObjects": [ "Flags/Gone" ], "disableObjects": [ "Flags/Emptied" ] } ] } ] },
    { "name": "Grab", "position": [0, 50, 0], "components": [
        { "type": "RigidBody", "isKinematic": true, "useGravity": false },
        { "type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1] },
        { "type": "Pickable", "hopper": "Hopper", "loads": "Loads", "capacity": 2, "carrying": [ "Grab/Jaws" ],
          "onLoaded": [ { "target": "Flags/On Loaded", "component": "EnableDisableObjects", "method": "HandleObjects" } ],
          "onEmptied": [ { "target": "Flags/On Emptied", "component": "EnableDisableObjects", "method": "HandleObjects" } ],
          "onHeapGone": [ { "target": "Flags/On Gone", "component": "EnableDisableObjects", "method": "HandleObjects" } ] } ],
      "children": [ { "name": "Jaws", "active": false, "position": [0, -0.4, 0] } ] },
    { "name": "Heap", "children": [
        { "name": "Piece 1", "tag": "Sand", "position": [0, 0, 0], "components": [ { "type": "BoxCollider" } ] },
        { "name": "Piece 2", "tag": "Sand", "position": [0.4, 0, 0], "components": [ { "type": "BoxCollider" } ] },
        { "name": "Piece 3", "tag": "Sand", "position": [6, 0, 0], "components": [ { "type": "BoxCollider" } ] },
        { "name": "Piece 4", "tag": "Sand", "position": [9, 0, 0], "components": [ { "type": "BoxCollider" } ] },
        { "name": "Piece 5", "tag": "Sand", "position": [12, 0, 0], "components": [ { "type": "BoxCollider" } ] } ] },
    { "name": "Hopper", "position": [0, 0, 30], "components": [ { "type": "BoxCollider", "isTrigger": true } ] },
    { "name": "Loads", "children": [
        { "name": "Load 1", "tag": "Sand", "active": false, "components": [ { "type": "BoxCollider", "size": [0.3, 0.3, 0.3] } ] },
        { "name": "Load 2", "tag": "Sand", "active": false, "components": [ { "type": "BoxCollider", "size": [0.3, 0.3, 0.3] } ] },
        { "name": "Load 3", "tag": "Sand", "active": false, "components": [ { "type": "BoxCollider", "size": [0.3, 0.3, 0.3] } ] },
        { "name": "Load 4", "tag": "Sand", "active": false, "components": [ { "type": "BoxCollider", "size": [0.3, 0.3, 0.3] } ] },
        { "name": "Load 5", "tag": "Sand", "active": false, "components": [ { "type": "BoxCollider", "size": [0.3, 0.3, 0.3] } ] } ] }
  ] })";

class PickableHopperTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        loadScene("HopperYard", kHopperYard);
        runFrames(1);
    }
    // Down into a place and held there a moment, as a crane lowers its grab.
    void lowerInto(glm::vec3 at) {
        find("Grab").transform().setPosition(at);
        runFrames(3);
    }
    void dip(glm::vec3 at) {
        lowerInto(at);
        find("Grab").transform().setPosition(at + glm::vec3(0, 50, 0));
        runFrames(3);
    }
    void dipOnto(const std::string& target) { dip(find(target).transform().position()); }
    Pickable& grab() { return component<Pickable>("Grab"); }
    bool shown(const std::string& path) { return find(path).activeSelf(); }
    // Counts the loads switched on in the group of five. They start off, so this is the number let
    // go so far.
    int loadsOut() {
        int out = 0;
        for (int i = 1; i <= 5; ++i)
            out += shown("Loads/Load " + std::to_string(i)) ? 1 : 0;
        return out;
    }

    testing_support::CompletionEar ear;
};

TEST_F(PickableHopperTest, TheGrabCarriesAGrabfulAtATimeIntoTheHopper) {
    // Goes to the hopper first with nothing carried, so neither a load nor the onEmptied call may
    // come of the contact alone.
    dipOnto("Hopper");
    EXPECT_EQ(loadsOut(), 0) << "an empty grab lets nothing go";
    EXPECT_FALSE(shown("Flags/Emptied"));

    // Touches the two pieces lying at 0 and 0.4 together, which fills the capacity of 2 in one
    // step.
    dip({0.2f, 0, 0});
    EXPECT_EQ(grab().carried, 2) << "two pieces in one bite";
    // The jaws are listed under "carrying" and start off, so they show while there is sand in the
    // grab and are hidden again after the hopper.
    EXPECT_TRUE(shown("Grab/Jaws"));
    EXPECT_TRUE(shown("Flags/Loaded"));
    dipOnto("Heap/Piece 3");
    EXPECT_EQ(grab().carried, 2) << "a full grab leaves the heap alone";
    // Five pieces less the two in the first bite. Piece 3 stays for the later trip even though the
    // grab has just been on it.
    EXPECT_EQ(find("Heap").childCount(), 3u);

    // Lowered without lifting, because the places of the loads are compared with the jaws where
    // the grab let them go.
    lowerInto(find("Hopper").transform().position());
    EXPECT_EQ(grab().carried, 0);
    EXPECT_EQ(loadsOut(), 2);
    // Read while the jaws are switched off again: their transform still gives the place the loads
    // were dropped from.
    const glm::vec3 jaws = find("Grab/Jaws").transform().position();
    // The two loads are spread along X around the jaws, so the first lies half a spacing to the
    // negative side, at the jaws' own height.
    EXPECT_NEAR(find("Loads/Load 1").transform().position().x,
                jaws.x - 0.5f * Pickable::kDropSpacing, 1e-4f);
    EXPECT_NEAR(find("Loads/Load 2").transform().position().y, jaws.y, 1e-4f);
    EXPECT_FALSE(shown("Grab/Jaws"));
    EXPECT_TRUE(shown("Flags/Emptied"));
    EXPECT_FALSE(shown("Flags/Loaded"));
    // The loads carry the same "Sand" tag as the heap and lie inside the grab's trigger. Three
    // more frames give it the chance to take them back, and it must not.
    runFrames(3);
    EXPECT_EQ(grab().carried, 0) << "the sand let go inside the grab is not scooped back";
    find("Grab").transform().setPosition({0, 50, 0});
    runFrames(3);

    // Now empty, the grab takes the piece it left before. One of two is not a full grab, so
    // onLoaded must wait, and the flag is still down from the emptying.
    dipOnto("Heap/Piece 3");
    EXPECT_EQ(grab().carried, 1);
    EXPECT_FALSE(shown("Flags/Loaded")) << "not full yet";
    // Pieces 4 and 5 are left at this point, so scooping piece 4 ends the heap and piece 5 goes
    // with it, never carried.
    dipOnto("Heap/Piece 4");
    EXPECT_EQ(engine().scenes().find("Heap"), nullptr) << "two left: the heap is used up";
    EXPECT_TRUE(shown("Flags/Gone"));
    EXPECT_EQ(ear.heard, 0) << "the hopper's machine finishes the task";

    dipOnto("Hopper");
    // Two loads from the first trip and two from the second, for pieces 3 and 4. Piece 5 was
    // cleared away, not scooped, so its load stays off.
    EXPECT_EQ(loadsOut(), 4) << "one load a piece scooped, the fifth left in the group";
    // The call at the heap's end put this flag down, so finding it still down proves that the last
    // emptying did not run onEmptied again.
    EXPECT_FALSE(shown("Flags/Emptied")) << "nothing left to go back for";
    EXPECT_EQ(ear.heard, 0);
}

// Gives a bare material see-through settings by hand, then checks that the one call replaces each
// of them.
TEST(PickableMaterial, SetupMaterialWithBlendModeMakesAPlaceholderSolid) {
    engine::Material m;
    // Neither white nor fully opaque, so the check for plain white fails if the tint or the alpha
    // is kept.
    m.color = {0.2f, 0.9f, 0.3f, 0.4f};
    m.setFloat("_Mode", 2.f);
    m.setInt("_SrcBlend", 5);
    m.setInt("_DstBlend", 10);
    m.setInt("_ZWrite", 0);
    // Switches on three keywords together, so that the call has to clear each one and not just the
    // one in use.
    for (const char* k : {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"})
        m.enableKeyword(k);
    // Set by hand, so the -1 checked below cannot be a value the material merely started with.
    m.renderQueue = 3100;
    Pickable::SetupMaterialWithBlendMode(m);
    EXPECT_EQ(m.color, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(m.getFloat("_Mode"), 0.f);
    EXPECT_EQ(m.getInt("_SrcBlend"), 1);
    EXPECT_EQ(m.getInt("_DstBlend"), 0);
    EXPECT_EQ(m.getInt("_ZWrite"), 1);
    for (const char* k : {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"})
        EXPECT_FALSE(m.isKeywordEnabled(k)) << k;
    EXPECT_EQ(m.renderQueue, -1);
    // Asks the material itself as well, since the separate values above matter by what they add up
    // to: a surface that no longer blends.
    EXPECT_FALSE(m.blends());
}

}  // namespace
}  // namespace game
