#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

constexpr const char* kPark = R"({
  "objects": [
    {"name": "Pond", "components": [
      {"type": "ParkPart", "builtByLevel": 4, "finished": "Pond/Water", "building": "Pond/Hole"}],
     "children": [{"name": "Water"}, {"name": "Hole", "active": false}]},
    {"name": "Side", "components": [
      {"type": "MeshRenderer", "material": "materials/fence_white"},
      {"type": "BoxCollider"}, {"type": "FenceRun", "length": 10, "postSpacing": 3.4}]},
    {"name": "Other Side", "position": [10, 0, 0], "components": [
      {"type": "MeshRenderer", "material": "materials/fence_white"},
      {"type": "FenceRun", "length": 10, "postSpacing": 3.4}]}
  ]
})";

class ParkDressingTest : public testing_support::GameTest {
  protected:
    void load() {
        loadScene("Park", kPark);
        runFrames(1);
    }
};

// The pond that level 4 digs: a hole until level 4 has been won, and a hole again while level 4
// is played once more, for the level to dig.
TEST_F(ParkDressingTest, APartIsFinishedOnceItsLevelHasBeenWonAndNotWhileItIsPlayed) {
    struct Case {
        int levelOpened;
        int levelNo;
        bool finished;
    };
    for (const Case& c : {Case{0, 0, false}, Case{1, 1, false}, Case{4, 4, false}, Case{5, 5, true},
                          Case{5, 2, true}, Case{6, 4, false}, Case{10, 10, true}}) {
        engine::Prefs::setInt("LevelOpened", c.levelOpened);
        engine::Prefs::setInt("LevelNo", c.levelNo);
        load();
        EXPECT_EQ(find("Pond/Water").activeSelf(), c.finished)
            << "opened " << c.levelOpened << ", playing " << c.levelNo;
        EXPECT_EQ(find("Pond/Hole").activeSelf(), !c.finished)
            << "opened " << c.levelOpened << ", playing " << c.levelNo;
    }
}

// Ten metres at most 3.4 m apart: four posts, the ends on the ends, two rails; one mesh for every
// side of that shape, and a collider that covers the side from the ground to above the top rail.
TEST_F(ParkDressingTest, AFenceSideIsOneMeshWithACollidingVolumeOfItsSize) {
    load();
    auto mesh = component<engine::MeshRenderer>("Side").drawnMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh, component<engine::MeshRenderer>("Other Side").drawnMesh());
    float front = 0.f, back = 0.f, top = 0.f;
    for (const auto& v : mesh->vertices) {
        front = std::max(front, v.position.z);
        back = std::min(back, v.position.z);
        top = std::max(top, v.position.y);
    }
    EXPECT_NEAR(front, 5.09f, 0.01f);
    EXPECT_NEAR(back, -5.09f, 0.01f);
    EXPECT_NEAR(top, 1.1f, 0.01f);
    const auto& box = component<engine::BoxCollider>("Side");
    EXPECT_EQ(box.size, glm::vec3(0.3f, 1.5f, 10.f));
    EXPECT_EQ(box.center, glm::vec3(0.f, 0.75f, 0.f));
    EXPECT_TRUE(box.inWorld());
}

}  // namespace
}  // namespace game
