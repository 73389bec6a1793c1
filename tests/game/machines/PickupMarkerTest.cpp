/*
 * Moves two rocks on and off a pile and checks that the marker shows just while a tagged rock lies
 * there. The test is one sequence: each step starts from the places and tags left by the steps
 * before it.
 */
#include <gtest/gtest.h>

#include "tests/support/GameTest.h"

namespace game {
namespace {

constexpr const char* kPile = R"({
  "objects": [
    {"name": "Pile", "position": [0, 0.25, 0],
     "components": [{"type": "PickupMarker", "items": "Rocks", "radius": 2, "above": 1,
                     "marker": "Marker"}]},
    {"name": "Marker", "position": [0, 2, 0]},
    {"name": "Rocks", "children": [
      {"name": "Rock 1", "tag": "Rock", "position": [0.3, 0.7, 0]},
      {"name": "Rock 2", "tag": "Rock", "position": [-0.3, 0.7, 0]}]}
  ]
})";

class PickupMarkerTest : public testing_support::GameTest {
  protected:
    void SetUp() override { loadScene("Pile", kPile); }
    void put(const char* rock, glm::vec3 at) {
        find(std::string("Rocks/") + rock).transform().setPosition(at);
    }
    bool shown() {
        runFrames(1);
        return find("Marker").activeSelf();
    }
};

// The marker goes with the last rock that leaves the pile, however it leaves, and comes back
// with a rock put back there.
TEST_F(PickupMarkerTest, ShowsWhileARockStillLiesOnThePile) {
    EXPECT_TRUE(shown());
    put("Rock 1", {5, 0.2f, 0});
    EXPECT_TRUE(shown()) << "one rock is still there";
    // Still straight over the pile's centre, so only its height can take it off.
    put("Rock 2", {0, 2.5f, 0});
    EXPECT_FALSE(shown()) << "the other is lifted over the pile in the bucket";
    // Its starting place again, where it counted before, so the tag is what keeps the marker off.
    put("Rock 2", {-0.3f, 0.7f, 0});
    find("Rocks/Rock 2").setTag("Untagged");
    EXPECT_FALSE(shown()) << "a counted rock is no longer to be picked up";
    // 1.9 along x and 0.2 along z is about 1.91 from the centre, just inside the radius of 2.
    put("Rock 1", {1.9f, 0.3f, 0.2f});
    EXPECT_TRUE(shown()) << "a rock back on the pile's edge";
}

}  // namespace
}  // namespace game
