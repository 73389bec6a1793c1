#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "game/core/EventManager.h"
#include "game/course/AnimalWander.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

constexpr const char* kPark = R"({
  "objects": [
    {"name": "Events", "components": [{"type": "EventManager"}]},
    {"name": "Stick", "active": false},
    {"name": "Route", "children": [
      {"name": "CP1", "tag": "Checkpoint", "position": [0, 0, 10],
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
      {"name": "CP2", "tag": "Checkpoint", "active": false, "position": [0, 0, 20],
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
      {"name": "CP3", "tag": "Checkpoint", "active": false, "position": [0, 0, 21],
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]}]},
    {"name": "Visitor", "components": [
      {"type": "RigidBody", "isKinematic": true},
      {"type": "SphereCollider", "isTrigger": true, "radius": 0.4},
      {"type": "VisitorPath", "path": "Route", "joystick": "Stick"}]},
    {"name": "Water", "tag": "Animal", "position": [40, 0, 0],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 2, 6]}]},
    {"name": "Rock", "tag": "Terrain", "position": [60, 0, 0],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 2, 6]}]},
    {"name": "Pen", "position": [40, 0, 20], "scale": [10, 1, 6]},
    {"name": "Pool", "position": [40, 0, 0], "scale": [4, 1, 4]},
    {"name": "Penguin", "position": [40, 0, 20], "components": [
      {"type": "RigidBody", "isKinematic": true},
      {"type": "SphereCollider", "isTrigger": true, "radius": 0.4},
      {"type": "Animation", "clip": "clips/idle", "clips": ["clips/walk", "clips/swim"]},
      {"type": "AnimalBehaviour"},
      {"type": "AnimalWander", "area": "Pen", "restMin": 0.5, "restMax": 1, "walkSpeed": 2}],
     "children": [{"name": "Head"}]},
    {"name": "Statue", "position": [80, 0, 0], "components": [
      {"type": "RigidBody", "isKinematic": true},
      {"type": "SphereCollider", "isTrigger": true, "radius": 0.4},
      {"type": "Animation", "clip": "clips/idle"}, {"type": "AnimalBehaviour"}],
     "children": [{"name": "Head"}]},
    {"name": "Walker", "components": [
      {"type": "Animator", "controller": "clips/walker", "applyRootMotion": true}]},
    {"name": "Spinner", "components": [{"type": "Animation", "clip": "clips/spin"}],
     "children": [{"name": "Head"}]},
    {"name": "Late Spinner", "components": [
      {"type": "Animation", "clip": "clips/spin"}, {"type": "AnimationDelay", "delay": 0.5}],
     "children": [{"name": "Head"}]}
  ]
})";

struct Completions {
    int count = 0;
    void LevelComplete() { ++count; }
};

class AnimalsAndVisitorsTest : public testing_support::GameTest {
  protected:
    // Clips of a test animal: each turns its "Head" to its own angle, so the pose says which plays.
    void writeClips() {
        for (const auto& [name, angle] :
             std::vector<std::pair<std::string, int>>{{"idle", 10}, {"walk", 20}, {"swim", 30}}) {
            writeAsset("clips/" + name + ".json",
                       "{\"name\": \"" + name + "\", \"length\": 1, \"loop\": true, \"curves\": [" +
                           "{\"path\": \"Head\", \"property\": \"rotation\", \"keys\": [[0, 0, " +
                           std::to_string(angle) + ", 0], [1, 0, " + std::to_string(angle) +
                           ", 0]]}]}");
        }
        // Turns a quarter a second, round and round in 2 s; and a walk that carries its walker 1 m
        // a second when root motion is on.
        writeAsset("clips/spin.json",
                   R"({"length": 2, "loop": true, "curves": [
                       {"path": "Head", "property": "rotation", "keys": [[0, 0, 0, 0], [2, 0, 180, 0]]}]})");
        writeAsset("clips/stride.json",
                   R"({"length": 1, "loop": true, "curves": [
                       {"path": "", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 0, 1]]}]})");
        writeAsset("clips/stand.json", R"({"length": 1, "loop": true, "curves": []})");
        writeAsset("clips/walker.json", R"({
          "parameters": [{"name": "Standing", "type": "bool"}],
          "defaultState": "Walk",
          "states": [{"name": "Walk", "clip": "clips/stride", "loop": true},
                     {"name": "Stand", "clip": "clips/stand", "loop": true,
                      "behaviours": [{"type": "RootMotionOff", "ColliderTestTime": 0.5}]}],
          "transitions": [{"from": "Walk", "to": "Stand", "conditions": [{"parameter": "Standing"}]},
                          {"from": "Stand", "to": "Walk",
                           "conditions": [{"parameter": "Standing", "value": false}]}]})");
    }
    void SetUp() override {
        writeClips();
        load(kPark);
    }
    void load(const std::string& scene) {
        loadScene("Park", scene);
        runFrames(1);
        EventManager::SubscribeLevelComplete(
            EventManager::Handler::of<Completions, &Completions::LevelComplete>(&completions));
    }
    void place(const std::string& path, glm::vec3 at, int frames = 2, double frameTime = 1.0 / 60) {
        find(path).transform().setPosition(at);
        runFrames(frames, frameTime);
    }
    float headTurn(const std::string& path) {
        return find(path + "/Head").transform().localEulerAngles().y;
    }
    std::string playing(const std::string& path) {
        const auto* clip = component<engine::Animation>(path).playingClip();
        return clip ? clip->name : "";
    }
    bool exists(const std::string& path) { return engine().scenes().find(path) != nullptr; }

    Completions completions;
};

// Each checkpoint reached switches on the next; the third completes the level, also when two
// are reached within one frame (the second one stands inside the first's reach).
TEST_F(AnimalsAndVisitorsTest, AVisitorsRouteOfThreeCheckpointsCompletesTheLevelAtTheThird) {
    EXPECT_TRUE(find("Stick").activeSelf()) << "the walking stick comes up at the start";
    place("Visitor", {0, 0, 10});
    EXPECT_FALSE(exists("Route/CP1"));
    EXPECT_TRUE(find("Route/CP2").activeSelf());
    EXPECT_FALSE(find("Route/CP3").activeSelf());
    EXPECT_EQ(completions.count, 0);

    // One slow frame, 20 a second, with two physics steps: CP2, then CP3 switched on inside reach.
    place("Visitor", {0, 0, 20.5f}, 1, 1.0 / 20);
    runFrames(2);
    EXPECT_FALSE(exists("Route")) << "the route goes with its last checkpoint";
    EXPECT_EQ(completions.count, 1);
    place("Visitor", {0, 0, 0});
    EXPECT_EQ(completions.count, 1);
}

// What the animal meets decides its clip: water tagged "Animal" makes it swim, other volumes do
// nothing, and an animal without a swim clip stays as it was.
TEST_F(AnimalsAndVisitorsTest, AnAnimalSwimsOnEnteringWaterOnly) {
    struct Case {
        const char* animal;
        glm::vec3 to;
        const char* clip;
        float head;
    };
    for (const Case& c :
         {Case{"Penguin", {60, 0, 0}, "idle", 10}, Case{"Penguin", {40, 0, 0}, "swim", 30},
          Case{"Statue", {40, 0, 0}, "idle", 10}}) {
        load(kPark);
        component<AnimalWander>("Penguin").setEnabled(false);
        place(c.animal, c.to);
        EXPECT_EQ(playing(c.animal), c.clip) << c.animal << " at x " << c.to.x;
        EXPECT_NEAR(headTurn(c.animal), c.head, 0.01f) << c.animal << " at x " << c.to.x;
    }
}

// A wandering animal walks to spots of its area and stands between; in the water it keeps its
// swim, and out of the water it walks again.
TEST_F(AnimalsAndVisitorsTest, AWanderingAnimalStaysInItsAreaAndSwimsOnlyInTheWater) {
    auto& wander = component<AnimalWander>("Penguin");
    bool walked = false, stood = false;
    for (int i = 0; i < 60 * 30; ++i) {
        runFrames(1);
        const glm::vec3 at = find("Penguin").transform().position();
        ASSERT_LE(std::abs(at.x - 40.f), 5.001f);
        ASSERT_LE(std::abs(at.z - 20.f), 3.001f);
        walked = walked || (wander.walking() && playing("Penguin") == "walk");
        stood = stood || (!wander.walking() && playing("Penguin") == "idle");
    }
    EXPECT_TRUE(walked);
    EXPECT_TRUE(stood);

    wander.area = &find("Pool");
    place("Penguin", {40, 0, 0});
    EXPECT_EQ(playing("Penguin"), "swim");
    runSeconds(5.0);
    EXPECT_EQ(playing("Penguin"), "swim") << "walking on in the water is swimming";
    wander.area = &find("Pen");
    for (int i = 0; i < 60 * 10 && playing("Penguin") == "swim"; ++i)
        runFrames(1);
    EXPECT_TRUE(playing("Penguin") == "walk" || playing("Penguin") == "idle");
    EXPECT_GT(find("Penguin").transform().position().z, 3.f) << "out of the water";
}

// Root motion carries the walker; standing (RootMotionOff) it stays put, and it walks on from
// there once it leaves that state.
TEST_F(AnimalsAndVisitorsTest, RootMotionIsOffWhileItsStatePlaysAndOnAgainAfter) {
    auto& animator = component<engine::Animator>("Walker");
    struct Step {
        bool standing;
        bool rootMotion;
        float zAfterASecond;
    };
    float z = find("Walker").transform().position().z;
    for (const Step& s : {Step{false, true, 1.f}, Step{true, false, 0.f}, Step{false, true, 1.f}}) {
        animator.setBool("Standing", s.standing);
        runFrames(1);
        EXPECT_EQ(animator.applyRootMotion, s.rootMotion) << "standing " << s.standing;
        z = find("Walker").transform().position().z;
        runSeconds(1.0);
        EXPECT_NEAR(find("Walker").transform().position().z - z, s.zAfterASecond, 0.05f)
            << "standing " << s.standing;
    }
}

// Two copies of one loop, one started further in: the default 30 s on a 2 s loop is no offset at
// all; past the loop's end it wraps.
TEST_F(AnimalsAndVisitorsTest, AnimationDelayStartsTheClipThatFarIn) {
    struct Case {
        float delay;
        float aheadBy;  // degrees
    };
    for (const Case& c : {Case{0.5f, 45.f}, Case{1.f, 90.f}, Case{2.5f, 45.f}, Case{30.f, 0.f}}) {
        load(std::string(kPark).replace(std::string(kPark).find("\"delay\": 0.5"), 12,
                                        "\"delay\": " + std::to_string(c.delay)));
        runSeconds(0.25);
        // Measured half a degree on, so that nothing wraps to just under 180.
        const float ahead =
            std::fmod(headTurn("Late Spinner") - headTurn("Spinner") + 360.5f, 180.f) - 0.5f;
        EXPECT_NEAR(ahead, c.aheadBy, 0.5f) << "delay " << c.delay;
    }
}

}  // namespace
}  // namespace game
