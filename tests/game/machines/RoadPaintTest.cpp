/*
 * Drives a kinematic painter over a row of trigger patches and checks that a patch tagged Road
 * takes the painted material and counts once, and what follows the last one. roadWorks builds the
 * scene with the completion flag on or off; driveTo jumps the painter and runs two frames so that
 * overlaps are reported. With the flag on, the last patch turns on the end camera and a delayed
 * completion follows.
 */
#include "game/machines/RoadPaint.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "tests/game/machines/TaskFixture.h"

namespace game {
namespace {

// A road of four patches along +Z, two of them pulsing to show they are still to paint, and a
// kerb that is not road; the painter's volume starts short of the road.
std::string roadWorks(bool completeLevel) {
    std::string patches;
    // Centres at z 10, 15, 20 and 25 and a length of 5 make the patches meet edge to edge from 7.5
    // to 27.5; odd i, patches 2 and 4, get the tween.
    for (int i = 0; i < 4; ++i) {
        patches +=
            std::string(i ? "," : "") + R"({"name": "Patch )" + std::to_string(i + 1) +
            R"(", "tag": "Road", "position": [0, 0, )" + std::to_string(10 + 5 * i) +
            R"(], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 0.2, 5]},
                   {"type": "MeshRenderer", "mesh": "plane", "material": "materials/road_unpainted"})" +
            (i % 2 ? R"(, {"type": "Tween", "property": 0, "to": [1, 2, 1], "loopType": 2})" : "") +
            "]}";
    }
    return R"(
    {"name": "End Camera", "active": false},
    {"name": "Kerb", "position": [0, 0, 4], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 0.2, 1]},
      {"type": "MeshRenderer", "mesh": "plane", "material": "materials/road_unpainted"}]},
    {"name": "Road", "children": [)" +
           patches + R"(]},
    {"name": "Painter", "components": [{"type": "RigidBody", "isKinematic": true}],
     "children": [{"name": "Paint Head", "components": [
       {"type": "BoxCollider", "isTrigger": true, "size": [2, 0.5, 1]},
       {"type": "RoadPaint", "_roadMaterial": "materials/road_painted", "_completeLevel": )" +
           (completeLevel ? "true" : "false") + R"(},
       {"type": "EnableDisableObjects", "playOnAwake": false, "enableObjects": ["End Camera"]}]}]})";
}

class RoadPaintTest : public testing::TaskTest {
  protected:
    RoadPaint& paint() { return component<RoadPaint>("Painter/Paint Head"); }
    void driveTo(float z) {
        find("Painter").transform().setPosition({0.f, 0.f, z});
        runFrames(2);
    }
    bool painted(const std::string& patch) {
        auto& look = component<engine::MeshRenderer>(patch);
        return look.sharedMaterial && look.sharedMaterial->assetPath() == "materials/road_painted";
    }
    // Steps of 1 m match the paint head's length along z, so no stretch is skipped; the way back
    // crosses patches that are already painted.
    void paintTheRoadTwice() {
        for (float z = 0.f; z <= 30.f; z += 1.f)
            driveTo(z);
        for (float z = 30.f; z >= 0.f; z -= 1.f)
            driveTo(z);
    }
};

TEST_F(RoadPaintTest, EachPatchIsPaintedOnceAndWithoutTheFlagTheLastCompletesNothing) {
    load(roadWorks(false));
    driveTo(4.f);
    EXPECT_FALSE(painted("Kerb"));
    EXPECT_EQ(paint().count, 0);

    // The head covers 9.5 to 10.5, well inside Patch 1, which ends at 12.5.
    driveTo(10.f);
    EXPECT_TRUE(painted("Road/Patch 1"));
    EXPECT_FALSE(painted("Road/Patch 2"));
    EXPECT_FALSE(component<engine::BoxCollider>("Road/Patch 1").enabled());
    EXPECT_EQ(paint().totalPatches, 4);
    // Still there before painting, so its absence later is the painting's doing.
    EXPECT_NE(find("Road/Patch 2").getComponent<engine::Tween>(), nullptr);

    paintTheRoadTwice();
    for (const char* p : {"Road/Patch 1", "Road/Patch 2", "Road/Patch 3", "Road/Patch 4"})
        EXPECT_TRUE(painted(p)) << p;
    EXPECT_EQ(find("Road/Patch 2").getComponent<engine::Tween>(), nullptr) << "highlight gone";
    EXPECT_EQ(paint().count, 4);
    EXPECT_EQ(secondsUntilComplete(5.0), -1.0);
    EXPECT_FALSE(active("End Camera"));
}

TEST_F(RoadPaintTest, WithTheFlagTheLastPatchShowsTheClosingShotAndCompletesThreeSecondsLater) {
    load(roadWorks(true));
    // The last stop is 21, where the head reaches 21.5; Patch 4 starts at 22.5, so three are
    // painted.
    for (float z = 0.f; z < 22.f; z += 1.f)
        driveTo(z);
    EXPECT_EQ(paint().count, 3);
    EXPECT_FALSE(active("End Camera"));
    driveTo(25.f);
    EXPECT_TRUE(active("End Camera"));
    // One of driveTo's two frames has already counted towards the three seconds.
    EXPECT_NEAR(secondsUntilComplete(5.0), 3.0 - 1.0 / 60.0, 0.03);
    // Going over the painted road again and waiting longer than three seconds would bring out a
    // second completion.
    paintTheRoadTwice();
    runSeconds(4.0);
    EXPECT_EQ(completions(), 1);
}

}  // namespace
}  // namespace game
