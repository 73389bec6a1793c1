#include "game/machines/StoneCollector.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"
#include "game/core/EventManager.h"
#include "game/course/TextureOffsetChagne.h"
#include "game/machines/AddDirectionalForce.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// A feeder switched on by the test, its belt and its release point 3 m up, over a floor that runs
// along +X. Stones fall onto the floor and slide.
constexpr const char* kQuarry = R"({"objects": [
  {"name": "Events", "components": [{"type": "EventManager"}]},
  {"name": "Floor", "position": [20, -0.5, 0], "components": [
    {"type": "BoxCollider", "size": [80, 1, 6], "friction": 0.02}]},
  {"name": "Feeder", "active": false, "components": [
    {"type": "StoneCollector", "_stonePrefab": "prefabs/props/feeder_stone",
     "_stonePosition": "Feeder/Release", "_textureOffsetMeshes": ["Feeder/Belt"]},
    {"type": "Animator", "enabled": false}],
   "children": [
    {"name": "Release", "position": [0, 3, 0]},
    {"name": "Belt", "components": [{"type": "MeshRenderer", "mesh": "belt"},
      {"type": "TextureOffsetChagne", "enabled": false, "ScrollOffset": [0, 1]}]}]}
]})";

struct LevelEar {
    int completed = 0;
    void Completed() { ++completed; }
};

class StoneCollectorTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        loadScene("Quarry", kQuarry);
        EventManager::SubscribeLevelComplete(handler());
        runFrames(1);
    }
    ~StoneCollectorTest() override { EventManager::UnsubscribeLevelComplete(handler()); }
    EventManager::Handler handler() {
        return EventManager::Handler::of<LevelEar, &LevelEar::Completed>(&ear);
    }
    std::vector<AddDirectionalForce*> stones() {
        return engine().scenes().findAll<AddDirectionalForce>();
    }
    bool beltRuns() { return component<TextureOffsetChagne>("Feeder/Belt").enabled(); }

    LevelEar ear;
};

// One stone at once, then one a second from the third second until the feeder stops at 15 s;
// the level completes five seconds after that.
TEST_F(StoneCollectorTest, FifteenSecondsOfFeedingReleaseFourteenStonesAndCompleteAtTwenty) {
    find("Feeder").setActive(true);
    EXPECT_EQ(stones().size(), 1u);
    EXPECT_TRUE(beltRuns());
    std::vector<double> releasedAt;
    std::size_t seen = 1;
    for (double t = 0; t < 21; t += 1.0 / 60) {
        runFrames(1);
        for (; seen < stones().size(); ++seen)
            releasedAt.push_back(engine().time().time());
        if (ear.completed)
            break;
    }
    ASSERT_EQ(releasedAt.size(), 13u);
    for (std::size_t i = 0; i < releasedAt.size(); ++i)
        EXPECT_NEAR(releasedAt[i], 3.0 + i, 0.02) << "stone " << i + 2;
    EXPECT_NEAR(engine().time().time(), 20.0, 0.02);
    EXPECT_TRUE(StoneCollector::done());
    EXPECT_FALSE(beltRuns());
    EXPECT_TRUE(component<engine::Animator>("Feeder").enabled());
}

TEST_F(StoneCollectorTest, EachStoneIsPushedOnceAndHaltsWhenTheFeederStops) {
    component<StoneCollector>("Feeder")._time = 4.f;
    find("Feeder").setActive(true);
    runSeconds(2);
    auto* first = stones().front();
    EXPECT_GT(first->transform().position().x, 1.5f) << "pushed along +X and sliding";
    runSeconds(2.1);
    runFrames(1);
    for (auto* stone : stones()) {
        if (!stone->triggerd) {
            EXPECT_NEAR(glm::length(stone->rb->velocity()), 0.f, 0.05f);
        }
    }
    const float x = first->transform().position().x;
    runSeconds(1);
    EXPECT_NEAR(first->transform().position().x, x, 0.01f);
}

// A stone that has come down on a rock keeps what physics gives it after the feeder stops.
TEST_F(StoneCollectorTest, AStoneThatMetARockIsLeftToPhysics) {
    component<StoneCollector>("Feeder")._time = 3.5f;
    find("Feeder").setActive(true);
    runSeconds(3.2);  // the second stone drops onto the first where it slid to
    auto* first = stones().front();
    auto* second = stones().back();
    second->rb->teleport(first->transform().position() + glm::vec3(0, 0.45f, 0),
                         glm::quat(1, 0, 0, 0));
    runFrames(3);
    EXPECT_TRUE(second->triggerd);
    EXPECT_FALSE(StoneCollector::done());
    runSeconds(0.5);
    ASSERT_TRUE(StoneCollector::done());
    second->rb->setVelocity({0, 0, 1});
    runFrames(2);
    EXPECT_GT(second->rb->velocity().z, 0.5f);
}

TEST_F(StoneCollectorTest, ALevelLoadClearsTheStop) {
    component<StoneCollector>("Feeder")._time = 0.5f;
    find("Feeder").setActive(true);
    runSeconds(0.6);
    ASSERT_TRUE(StoneCollector::done());
    loadScene("Quarry", kQuarry);
    EXPECT_FALSE(StoneCollector::done());
}

}  // namespace
}  // namespace game
