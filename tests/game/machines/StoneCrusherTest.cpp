/*
 * Drops rocks from a heap into the crusher's trigger and follows what each one changes: the rock
 * disappears, the progress bar falls, a dust effect appears, and near the end the camera object
 * and the level-complete event follow. The yard is generated for a given number of rocks, since
 * the size of the group decides when the end comes. A test loads its yard first, which also
 * subscribes the ear, then moves bodies in one by one.
 */
#include "game/machines/StoneCrusher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEmitter.h"
#include "game/core/EventManager.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// The crusher's throat at the origin, a heap of six rocks off to the side and a stray crate.
std::string crusherYard(int rocks) {
    std::string heap;
    // The comma goes before each rock but the first, to keep the list valid JSON. The rocks stand
    // 2 apart and are 0.5 wide, so they do not touch, and at z = 30 they are clear of the throat.
    for (int i = 0; i < rocks; ++i) {
        heap += std::string(i ? "," : "") + R"({"name": "Rock )" + std::to_string(i + 1) +
                R"(", "tag": "Rock", "position": [)" + std::to_string(2 * i) +
                R"(, 0, 30], "components": [{"type": "RigidBody", "useGravity": false},
                 {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})";
    }
    return R"({"objects": [
    {"name": "Events", "components": [{"type": "EventManager"}]},
    {"name": "Crusher", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2]},
      {"type": "StoneCrusher", "prefabInstance": "prefabs/effects/CrushDust",
       "progressBar": "Panel/Bar", "endCamera": "End Camera"}]},
    {"name": "Panel", "active": false, "children": [{"name": "Bar", "components": [{"type": "Image"}]}]},
    {"name": "End Camera", "active": false},
    {"name": "Heap", "children": [)" +
           heap + R"(]},
    {"name": "Crate", "position": [0, 0, 40], "components": [{"type": "RigidBody", "useGravity": false},
      {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}
  ]})";
}

struct LevelEar {
    int completed = 0;
    void Completed() { ++completed; }
};

class StoneCrusherTest : public testing_support::GameTest {
  protected:
    void load(int rocks) {
        loadScene("Crusher", crusherYard(rocks));
        EventManager::SubscribeLevelComplete(handler());
        runFrames(1);
    }
    // The handler points at the ear inside this fixture, so it has to be removed before the
    // fixture goes. handler() rebuilds it from the same function and address that load subscribed.
    ~StoneCrusherTest() override { EventManager::UnsubscribeLevelComplete(handler()); }
    EventManager::Handler handler() {
        return EventManager::Handler::of<LevelEar, &LevelEar::Completed>(&ear);
    }
    void dropIn(const std::string& item) {
        component<engine::RigidBody>(item).teleport({0, 0, 0}, glm::quat(1, 0, 0, 0));
        runFrames(3);
    }
    // Asks the scenes directly because a missing object is an expected answer here and comes back
    // as null.
    bool present(const std::string& path) { return engine().scenes().find(path) != nullptr; }
    float fill() { return component<engine::Image>("Panel/Bar").fillAmount(); }
    // Counts the emitters in all the scene's objects; the yard has none of its own, so they come
    // from the crusher's effect.
    std::size_t puffs() { return engine().scenes().findAll<engine::ParticleEmitter>().size(); }

    LevelEar ear;
};

// Six rocks count as five: the bar reads 0.8, 0.6, 0.4, 0.2, then the rock that finds two left
// rolls the end camera, takes the last rock with it and completes the level five seconds later.
TEST_F(StoneCrusherTest, AGroupOfSixFillsDownInFifthsAndTheFifthRockEndsTheLevel) {
    load(6);
    // The crate has a body and a collider like the rocks but no Rock tag, so the tag alone
    // decides.
    dropIn("Crate");
    EXPECT_TRUE(present("Crate")) << "only rocks are taken";
    EXPECT_FALSE(find("Panel").activeSelf());
    std::vector<float> bar;
    for (int i = 1; i <= 4; ++i) {
        dropIn("Heap/Rock " + std::to_string(i));
        EXPECT_FALSE(present("Heap/Rock " + std::to_string(i)));
        bar.push_back(fill());
    }
    EXPECT_EQ(bar, (std::vector<float>{0.8f, 0.6f, 0.4f, 0.2f}));
    EXPECT_TRUE(find("Panel").activeSelf());
    EXPECT_EQ(puffs(), 4u);
    EXPECT_FALSE(find("End Camera").activeSelf());

    // Rocks 5 and 6 are left at this point, and the heap is gone after this one drop although Rock
    // 6 never entered the throat.
    dropIn("Heap/Rock 5");
    EXPECT_TRUE(find("End Camera").activeSelf());
    EXPECT_FALSE(present("Heap")) << "the rest of the group goes with it";
    EXPECT_FLOAT_EQ(fill(), 0.f);
    // 4.8 s and then 0.3 s more put the five-second mark between the two checks.
    runSeconds(4.8);
    EXPECT_EQ(ear.completed, 0);
    runSeconds(0.3);
    EXPECT_EQ(ear.completed, 1);
}

// The smallest group in these tests: two rocks are left when the first drops, so the end comes at
// once with no steps of the bar before it.
TEST_F(StoneCrusherTest, AGroupOfTwoEndsAtTheFirstRock) {
    load(2);
    dropIn("Heap/Rock 1");
    EXPECT_TRUE(find("End Camera").activeSelf());
    EXPECT_FALSE(present("Heap"));
}

}  // namespace
}  // namespace game
