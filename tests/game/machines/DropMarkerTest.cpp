#include <gtest/gtest.h>

#include "engine/platform/Engine.h"
#include "game/machines/DropMarker.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// A 20 m square of ground with a crate on it; a crane's hook (a body with a solid part, which
// the marker must not take for the ground) hangs 6 m up, its load a metre below it.
constexpr const char* kYard = R"({ "objects": [
    { "name": "Ground", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
    { "name": "Crate", "position": [5, 1, 0], "components": [ { "type": "BoxCollider", "size": [2, 2, 2] } ] },
    { "name": "Hook", "position": [0, 6, 0], "components": [
        { "type": "RigidBody", "isKinematic": true, "useGravity": false } ],
      "children": [ { "name": "Block", "position": [0, -1.5, 0], "components": [ { "type": "BoxCollider" } ] } ] },
    { "name": "Marker", "components": [
        { "type": "DropMarker", "source": "Hook/Block", "offset": [0, 0.5, 0], "disc": "Marker/Disc", "line": "Marker/Line" } ],
      "children": [ { "name": "Disc" }, { "name": "Line", "scale": [0.05, 1, 0.05] } ] }
  ] })";

class DropMarkerTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        loadScene("Yard", kYard);
        runFrames(2);
    }
    void hookAt(glm::vec3 p) {
        find("Hook").transform().setPosition(p);
        runFrames(2);
    }
    DropMarker& marker() { return component<DropMarker>("Marker"); }
};

// The ray starts inside the hook's own part: the body it belongs to is looked past.
TEST_F(DropMarkerTest, ReadsTheHeightOfTheLoadOverWhatLiesBelowPastTheToolsOwnBody) {
    struct Case {
        glm::vec3 hook;
        float surface;
    };
    for (const Case& c : {Case{{0, 6, 0}, 0.f}, Case{{5, 6, 0.5f}, 2.f}, Case{{-3, 3, 4}, 0.f}}) {
        hookAt(c.hook);
        const float load = c.hook.y - 1.f;
        EXPECT_TRUE(marker().overGround);
        EXPECT_NEAR(marker().height, load - c.surface, 1e-3f) << c.hook.x;
        EXPECT_NEAR(find("Marker/Disc").transform().position().y, c.surface + 0.03f, 1e-3f);
        EXPECT_NEAR(find("Marker/Line").transform().lossyScale().y, load - c.surface, 1e-3f);
    }
    hookAt({40, 6, 0});
    EXPECT_FALSE(marker().overGround);
    EXPECT_FALSE(find("Marker/Disc").activeSelf());
}

}  // namespace
}  // namespace game
