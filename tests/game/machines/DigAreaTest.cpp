#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/terrain/Terrain.h"
#include "game/machines/RaiseLowerTerrain.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// A bucket (a kinematic body) with its area detector and its scoop cutter, over a flat 3 m
// ground of 0.5 m samples; a dig area 8 m square in the middle of it; a pond builder beside it
// that a second dig area is moved into.
constexpr const char* kYard = R"({
  "objects": [
    {"name": "Ground", "tag": "Terrain", "components": [
      {"type": "Terrain", "terrainData": "terrains/yard"}, {"type": "TerrainCollider"}]},
    {"name": "Dig Area", "tag": "DigArea", "position": [20, 3, 20],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [8, 4, 8]}]},
    {"name": "Bucket", "position": [20, 5, 20], "components": [
      {"type": "RigidBody", "isKinematic": true}], "children": [
      {"name": "Area Detector", "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
        {"type": "AreaDetector", "scoopCutter": "Bucket/Scoop Cutter"}]},
      {"name": "Scoop Cutter", "active": false, "position": [0, -0.4, 0], "components": [
        {"type": "RigidBody", "isKinematic": true, "contactsWhenKinematic": true},
        {"type": "BoxCollider", "size": [1, 0.3, 1]},
        {"type": "RaiseLowerTerrain", "myTerrain": "Ground", "strikeSamples": 4}]}]},
    {"name": "Pond Builder", "position": [50, 3, 50], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
      {"type": "RigidBody", "isKinematic": true},
      {"type": "PondBuilder", "depth": 0.2, "sandPile": "Sand", "pointer": "Arrow", "pointer1": "Arrow 1"}]},
    {"name": "Pond", "tag": "DigArea", "position": [50, 3, 58],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}]},
    {"name": "Other", "tag": "Untagged", "position": [50, 3, 62],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}]},
    {"name": "Sand", "active": false}, {"name": "Arrow"}, {"name": "Arrow 1", "active": false}
  ]
})";

class DigAreaTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        writeAsset("terrains/yard.json",
                   R"({ "heightmapResolution": 129, "size": [64, 10, 64], "height": 0.3 })");
        loadScene("Yard", kYard);
        runFrames(2);
    }
    void bucketTo(glm::vec3 at) {
        find("Bucket").transform().setPosition(at);
        runSeconds(0.1);
    }
    bool cutterOn() { return find("Bucket/Scoop Cutter").activeSelf(); }
    int strikes() { return component<RaiseLowerTerrain>("Bucket/Scoop Cutter").areaDepth; }
    float groundUnder(float x, float z) {
        return component<engine::Terrain>("Ground").sampleHeight({x, 0, z});
    }
};

// The bucket lowered into the ground inside the dig area digs; taken out of the area, the cutter
// is off, and the same bite outside leaves the ground as it was.
TEST_F(DigAreaTest, TheCutterDigsOnlyInsideADigArea) {
    EXPECT_TRUE(cutterOn()) << "the bucket starts inside the area";
    bucketTo({20, 3.5f, 20});
    EXPECT_EQ(strikes(), 1);
    EXPECT_NEAR(groundUnder(20, 20), 2.9f, 1e-3f);
    bucketTo({20, 5, 20});

    bucketTo({40, 5, 40});
    EXPECT_FALSE(cutterOn());
    bucketTo({40, 3.5f, 40});
    EXPECT_EQ(strikes(), 1);
    EXPECT_NEAR(groundUnder(40, 40), 3.f, 1e-3f);

    bucketTo({20, 5, 20});
    EXPECT_TRUE(cutterOn()) << "back inside, it digs again";
}

TEST_F(DigAreaTest, ThePondBuilderSinksTheFirstDigAreaThatMeetsItOnce) {
    find("Other").transform().setPosition({50, 3, 50});
    runSeconds(0.1);
    EXPECT_FALSE(find("Sand").activeSelf()) << "only a dig area counts";

    find("Pond").transform().setPosition({50, 3, 50});
    runSeconds(0.1);
    EXPECT_NEAR(find("Pond").transform().position().y, 2.8f, 1e-4f);
    EXPECT_TRUE(find("Sand").activeSelf());
    EXPECT_FALSE(find("Arrow").activeSelf());
    EXPECT_TRUE(find("Arrow 1").activeSelf());
    EXPECT_FALSE(component<engine::BoxCollider>("Pond Builder").enabled());

    find("Pond").transform().setPosition({50, 3, 58});
    runSeconds(0.1);
    find("Pond").transform().setPosition({50, 3, 50});
    runSeconds(0.1);
    EXPECT_NEAR(find("Pond").transform().position().y, 3.f, 1e-4f) << "it acts once";
}

}  // namespace
}  // namespace game
