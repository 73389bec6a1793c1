#include <gtest/gtest.h>

#include "engine/platform/Engine.h"
#include "game/machines/DropMarker.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// A 20 m square of ground with a crate on it; the hook (a body with a solid part below its
// origin, which the marker must not take for the ground) hangs 6 m up.
constexpr const char* kYard = R"({ "objects": [
    { "name": "Ground", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
    { "name": "Crate", "position": [5, 1, 0], "components": [ { "type": "BoxCollider", "size": [2, 2, 2] } ] },
    { "name": "Hook", "position": [0, 6, 0], "components": [
        { "type": "RigidBody", "isKinematic": true, "useGravity": false },
        { "type": "BoxCollider", "size": [1, 1, 1], "center": [0, -1, 0] } ] },
    { "name": "Marker", "components": [ { "type": "DropMarker", "tool": "Hook", "spot": "Marker/Spot", "line": "Marker/Line" } ],
      "children": [ { "name": "Spot" }, { "name": "Line", "scale": [0.05, 1, 0.05] } ] }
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

TEST_F(DropMarkerTest, LiesOnWhatIsUnderTheToolWithAPlumbLineUpToIt) {
    struct Case {
        glm::vec3 hook;
        float surface;
    };
    for (const Case& c :
         {Case{{0, 6, 0}, 0.f}, Case{{5, 6, 0.5f}, 2.f}, Case{{-3, 2.5f, 4}, 0.f}}) {
        hookAt(c.hook);
        const glm::vec3 at = find("Marker").transform().position();
        EXPECT_NEAR(at.x, c.hook.x, 1e-4f);
        EXPECT_NEAR(at.z, c.hook.z, 1e-4f);
        EXPECT_NEAR(at.y, c.surface + marker().lift, 1e-3f) << "not on the hook's own body";
        EXPECT_NEAR(marker().height, c.hook.y - c.surface, 1e-3f);
        const auto& line = find("Marker/Line").transform();
        EXPECT_NEAR(line.lossyScale().y, c.hook.y - c.surface - marker().lift, 1e-3f);
        EXPECT_NEAR(line.position().y + line.lossyScale().y * 0.5f, c.hook.y, 1e-3f)
            << "up to the tool";
        EXPECT_NEAR(line.lossyScale().x, 0.05f, 1e-5f);
        EXPECT_TRUE(find("Marker/Spot").activeSelf());
    }
}

TEST_F(DropMarkerTest, HidesWhileNothingLiesBelow) {
    hookAt({40, 6, 0});
    EXPECT_FALSE(marker().overGround);
    EXPECT_FALSE(find("Marker/Spot").activeSelf());
    EXPECT_FALSE(find("Marker/Line").activeSelf());
    hookAt({1, 6, 1});
    EXPECT_TRUE(find("Marker/Spot").activeSelf());
}

}  // namespace
}  // namespace game
