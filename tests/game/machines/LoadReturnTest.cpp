/*
 * Drops a rock at chosen spots around a machine's reach and checks whether it goes back to its
 * place. Each test loads the same yard, moves the rock through its rigid body, lets simulated time
 * run and then reads the rock's position or the objective line. The first test covers a rock lying
 * still, the second a rock under the ground and one whose tag was taken away.
 */
#include "game/machines/LoadReturn.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/RigidBody.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// A machine's turret at the origin reaching 2.5..7.5 m, a rock at its place 5 m away, a parked
// machine's roof within reach, and the objective line.
constexpr const char* kYard = R"({
  "objects": [
    {"name": "Ground", "tag": "Terrain", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},
    {"name": "Turret"},
    {"name": "Roof", "tag": "Player", "position": [0, 1, -5],
     "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
    {"name": "Rocks",
     "components": [{"type": "LoadReturn", "reachFrom": "Turret", "reach": 7.5, "nearest": 2.5,
                     "objectivePanel": "Panel", "hint": "Back on the pile"}],
     "children": [{"prefab": "prefabs/loads/rock", "name": "Rock", "position": [5, 0.23, 0]}]},
    {"name": "Panel", "components": [{"type": "TextLabel", "text": "Lift the rocks"}]}
  ]
})";

class LoadReturnTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        loadScene("Yard", kYard);
        runFrames(2);
    }
    engine::SceneObject& rock() { return find("Rocks/Rock"); }
    void drop(glm::vec3 at) {
        auto& body = component<engine::RigidBody>("Rocks/Rock");
        body.teleport(at, glm::quat(1, 0, 0, 0));
        // Stops the rock after the move, so that time at rest does not begin with speed left over
        // from the previous drop.
        body.setVelocity(glm::vec3(0.f));
    }
    bool atHome() {
        return glm::length(rock().transform().position() - glm::vec3(5, 0.23f, 0)) < 0.3f;
    }
    std::string line() { return component<engine::TextLabel>("Panel").text; }
};

TEST_F(LoadReturnTest, ARockAtRestOutOfReachGoesBackToItsPlaceAfterThreeSeconds) {
    struct Case {
        const char* where;
        glm::vec3 at;
        bool returns;
    };
    // Measured flat from the turret, the spots are 9 m (past 7.5), about 1.4 m (inside 2.5), 5 m
    // but on top of the roof, and about 5.7 m on open ground.
    for (const Case& c : {Case{"beyond the reach", {9, 0.23f, 0}, true},
                          Case{"under the machine", {1, 0.23f, 1}, true},
                          Case{"on a parked machine's roof", {0, 2.3f, -5}, true},
                          Case{"within reach on the ground", {-4, 0.23f, 4}, false}}) {
        drop(c.at);
        runSeconds(2.7);
        EXPECT_FALSE(atHome()) << c.where << ": not before three seconds at rest";
        // Brings the total to 3.5 s, past the three-second wait with half a second to spare.
        runSeconds(0.8);
        EXPECT_EQ(atHome(), c.returns) << c.where;
        // Puts the rock home by hand, as the last case leaves it out, and gives it time to settle
        // before the next drop.
        drop({5, 0.23f, 0});
        runSeconds(4.0);
    }
}

TEST_F(LoadReturnTest, ARockBelowTheWorldComesBackAtOnceWithAHintAndACountedOneStays) {
    drop({5, -3, 0});
    runFrames(2);
    EXPECT_TRUE(atHome() || rock().transform().position().y > 0.f);
    EXPECT_EQ(line(), "Back on the pile");
    runSeconds(3.5);
    EXPECT_EQ(line(), "Lift the rocks") << "the objective comes back";

    rock().setTag("Untagged");  // counted by the dumper
    // At 12 m the rock is well past the reach of 7.5, so with its tag still on it would be back
    // before the five seconds end.
    drop({12, 0.23f, 0});
    runSeconds(5);
    EXPECT_NEAR(rock().transform().position().x, 12.f, 0.1f);
}

}  // namespace
}  // namespace game
