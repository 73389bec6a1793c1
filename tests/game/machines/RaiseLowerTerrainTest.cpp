#include "game/machines/RaiseLowerTerrain.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/terrain/TerrainCollider.h"
#include "game/core/EventManager.h"
#include "game/machines/ResetTerrain.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// A 64 × 10 × 64 m terrain of 129 × 129 samples (one every 0.5 m) whose corner stands at
// (100, 0, 50), away from the world's origin, and a scoop cutter above it. A strike at
// (132, 3, 82) lands on sample (64, 64).
constexpr const char* kSite = R"({
  "objects": [
    {"name": "Events", "components": [{"type": "EventManager"}]},
    {"name": "Ground", "tag": "Terrain", "position": [100, 0, 50], "components": [
      {"type": "Terrain", "terrainData": "terrains/flat"}, {"type": "TerrainCollider"},
      {"type": "ResetTerrain"}, {"type": "TerrainRenderer"}]},
    {"name": "Cutter", "position": [132, 6, 82], "components": [
      {"type": "RigidBody", "isKinematic": true, "contactsWhenKinematic": true},
      {"type": "BoxCollider", "size": [1.5, 0.25, 1.5]},
      {"type": "RaiseLowerTerrain", "myTerrain": "Ground", "progressBar": "Panel/Bar"}]},
    {"name": "Panel", "active": false, "children": [{"name": "Bar", "components": [{"type": "Image"}]}]},
    {"name": "End Shot", "active": false},
    {"name": "Camera", "tag": "MainCamera", "position": [132, 30, 82], "rotation": [90, 0, 0],
     "components": [{"type": "Camera"}]}
  ]
})";

std::string flatTerrain(float height) {
    return R"({ "heightmapResolution": 129, "size": [64, 10, 64], "height": )" +
           std::to_string(height) +
           R"(, "alphamap": { "width": 64, "height": 64, "layers": 2, "fill": 1 } })";
}

class RaiseLowerTerrainTest : public testing_support::GameTest {
  protected:
    // Each ground is a terrain file of its own: an asset is read once a run.
    void load(float height = 0.3f) {
        const std::string name = "terrains/flat" + std::to_string(++grounds);
        writeAsset(name + ".json", flatTerrain(height));
        site = kSite;
        site.replace(site.find("terrains/flat"), 13, name);
        loadScene("Site", site);
        runFrames(1);
    }
    int grounds = 0;
    std::string site;
    RaiseLowerTerrain& cutter() { return component<RaiseLowerTerrain>("Cutter"); }
    engine::Terrain& terrain() { return component<engine::Terrain>("Ground"); }
    float sample(int x, int z) { return terrain().data().height(x, z); }

    // The cutter meets the ground at a point, as the physics step reports it.
    void strikeAt(glm::vec3 point) {
        engine::Collision hit;
        hit.collider = find("Ground").getComponent<engine::TerrainCollider>();
        hit.contacts = {{point - glm::vec3(0.2f, 0, 0)}, {point}, {point + glm::vec3(0.2f, 0, 0)}};
        cutter().onCollisionEnter(hit);
    }
    // Lifted out of the ground between bites, as the player does.
    void strikeAndLift(glm::vec3 point = {132, 3, 82}) {
        strikeAt(point);
        runFrames(2);
    }
    int samplesNot(float height) {
        int n = 0;
        for (float h : terrain().data().heights())
            n += std::abs(h - height) > 1e-5f;
        return n;
    }
};

struct StrikeCase {
    const char* what;
    float ground;
    int smooth;
    int strikes;
    float centre;        // every sample of the inner square
    int innerSide;       // samples along a side of the inner square
    float ring;          // the outer ring round it, when there is one
    int changedSamples;  // how many samples differ from the ground afterwards
};

// Strikes at sample (64, 64): the patch is 51 samples a side (samples 39..89) with no smoothing;
// with one ring it is 52 a side (38..89), the inner 50 (39..88) at the new height.
TEST_F(RaiseLowerTerrainTest, AStrikeLowersOnePatchByOneStep) {
    const StrikeCase cases[] = {
        {"one strike on flat ground", 0.3f, 0, 1, 0.29f, 51, -1.f, 51 * 51},
        {"the second strike on the same spot", 0.3f, 0, 2, 0.28f, 51, -1.f, 51 * 51},
        {"one smoothing ring blends halfway to the ground", 0.3f, 1, 1, 0.29f, 50, 0.295f, 52 * 52},
        {"a strike near the base clamps to 0", 0.005f, 0, 1, 0.f, 51, -1.f, 51 * 51},
    };
    for (const StrikeCase& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.ground);
        cutter().SmoothArea = c.smooth;
        for (int i = 0; i < c.strikes; ++i)
            strikeAndLift();
        const int first = 64 - c.innerSide / 2;
        const int last = first + c.innerSide - 1;
        for (int s : {first, 64, last}) {
            EXPECT_NEAR(sample(s, 64), c.centre, 1e-5f) << "sample " << s;
            EXPECT_NEAR(sample(64, s), c.centre, 1e-5f) << "sample " << s;
        }
        if (c.ring >= 0.f) {
            EXPECT_NEAR(sample(first - 1, 64), c.ring, 1e-5f);
            EXPECT_NEAR(sample(last + 1, last + 1), c.ring, 1e-5f);
            EXPECT_NEAR(sample(last + 2, 64), c.ground, 1e-5f);
        } else {
            EXPECT_NEAR(sample(first - 1, 64), c.ground, 1e-5f);
            EXPECT_NEAR(sample(64, last + 1), c.ground, 1e-5f);
        }
        EXPECT_EQ(samplesNot(c.ground), c.changedSamples);
    }
}

TEST_F(RaiseLowerTerrainTest, TheBarShowsAtTheFirstStrikeAndTheTwentiethCompletesTheLevel) {
    load();
    static int completions = 0;
    struct Listener {
        void complete() { ++completions; }
    } listener;
    completions = 0;
    EventManager::SubscribeLevelComplete(
        EventManager::Handler::of<Listener, &Listener::complete>(&listener));
    auto& bar = component<engine::Image>("Panel/Bar");
    EXPECT_FALSE(find("Panel").activeSelf());

    strikeAndLift();
    EXPECT_TRUE(find("Panel").activeSelf());
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.05f);
    for (int i = 2; i <= 19; ++i)
        strikeAndLift();
    EXPECT_EQ(completions, 0);
    strikeAndLift();
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.f);
    EXPECT_EQ(cutter().areaDepth, 20);
    EXPECT_EQ(completions, 1);
    EventManager::UnsubscribeLevelComplete(
        EventManager::Handler::of<Listener, &Listener::complete>(&listener));
}

// A level whose dig ends on a closing shot hands over to it once and leaves the completing to it;
// one that completes on the dig hears every strike after the twentieth complete it again.
TEST_F(RaiseLowerTerrainTest, TheFinishingStrikeCompletesTheLevelOrHandsOverToWhatComesNext) {
    struct Case {
        const char* what;
        bool completeLevelOnDig;
        bool handsOver;
        int completionsAfter21;
    };
    const Case cases[] = {
        {"completing on the dig", true, false, 2},
        {"handing over to a closing shot", false, true, 0},
    };
    static int completions = 0;
    struct Listener {
        void complete() { ++completions; }
    } listener;
    const auto handler = EventManager::Handler::of<Listener, &Listener::complete>(&listener);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load();
        completions = 0;
        EventManager::SubscribeLevelComplete(handler);
        cutter().completeLevelOnDig = c.completeLevelOnDig;
        if (c.handsOver)
            cutter().nextObjective = &find("End Shot");
        for (int i = 1; i <= 19; ++i)
            strikeAndLift();
        EXPECT_FALSE(find("End Shot").activeSelf());
        strikeAndLift();
        EXPECT_EQ(find("End Shot").activeSelf(), c.handsOver);
        if (c.handsOver)
            find("End Shot")
                .setActive(false);  // the shot is over: a late bite must not bring it back
        strikeAndLift();
        EXPECT_FALSE(find("End Shot").activeSelf());
        EXPECT_EQ(completions, c.completionsAfter21);
        EventManager::UnsubscribeLevelComplete(handler);
    }
}

TEST_F(RaiseLowerTerrainTest, ABiteCountsOnceUntilTheCutterIsOutOfTheGround) {
    load();
    find("Cutter").transform().setPosition({132, 2.9f, 82});  // sunk into the 3 m ground
    strikeAt({132, 3, 82});
    runFrames(2);
    strikeAt({132, 3, 82});  // met again on the way out
    EXPECT_EQ(cutter().areaDepth, 1);
    find("Cutter").transform().setPosition({132, 4, 82});
    runFrames(2);
    strikeAt({132, 3, 82});
    EXPECT_EQ(cutter().areaDepth, 2);
}

TEST_F(RaiseLowerTerrainTest, OnlyTheStruckBlockOfTheColliderAndTheGroundMeshChange) {
    load();
    auto& drawn = component<engine::TerrainRenderer>("Ground");
    std::vector<std::uint64_t> before;
    for (const auto& b : drawn.field()->blocks())
        before.push_back(b.mesh->version());
    strikeAndLift();

    auto groundAt = [&](float x, float z) {
        engine::RaycastHit hit;
        engine::RaycastOptions pastTheCutter;
        pastTheCutter.ignoreBody = &component<engine::RigidBody>("Cutter");
        engine::PhysicsWorld::find()->raycast({x, 20, z}, {0, -1, 0}, 40, hit, pastTheCutter);
        return hit.point.y;
    };
    EXPECT_NEAR(groundAt(132, 82), 2.9f, 1e-3f);
    EXPECT_NEAR(groundAt(132 - 12.4f, 82 + 12.4f), 2.9f, 1e-3f);  // the patch's corner
    for (glm::vec2 p : {glm::vec2(119, 82), glm::vec2(145.5f, 82), glm::vec2(132, 95.5f),
                        glm::vec2(105, 55), glm::vec2(160, 110)})
        EXPECT_NEAR(groundAt(p.x, p.y), 3.f, 1e-3f) << p.x << "," << p.y;

    // Blocks of 32 cells: the patch (samples 39..89) and its paint touch blocks 1 and 2 along
    // each side, never 0 or 3.
    const glm::ivec2 grid = drawn.field()->blockGrid();
    for (int bz = 0; bz < grid.y; ++bz) {
        for (int bx = 0; bx < grid.x; ++bx) {
            const std::size_t i = static_cast<std::size_t>(bz * grid.x + bx);
            const bool touched = bx >= 1 && bx <= 2 && bz >= 1 && bz <= 2;
            EXPECT_EQ(drawn.field()->blocks()[i].mesh->version() != before[i], touched)
                << "block " << bx << "," << bz;
        }
    }
}

TEST_F(RaiseLowerTerrainTest, TheStrikePaintsDugSoilRoundThePoint) {
    load();
    cutter().paintDiameter = 8.f;
    strikeAndLift();
    const engine::TerrainData& d = terrain().data();
    // Paint samples are 1 m apart here; the strike is at paint sample (32, 32).
    EXPECT_EQ(d.getAlphamaps(32, 32, 1, 1), (std::vector<float>{1.f, 0.f}));
    EXPECT_EQ(d.getAlphamaps(35, 32, 1, 1), (std::vector<float>{1.f, 0.f}));
    EXPECT_EQ(d.getAlphamaps(37, 32, 1, 1), (std::vector<float>{0.f, 1.f}));
    EXPECT_EQ(d.getAlphamaps(35, 35, 1, 1), (std::vector<float>{0.f, 1.f}));  // outside the circle
}

TEST_F(RaiseLowerTerrainTest, EveryPlayStartsFromThePristineGroundAndQuittingPutsItBack) {
    load();
    strikeAndLift();
    ASSERT_NEAR(sample(64, 64), 0.29f, 1e-5f);
    cutter().onApplicationQuit();
    EXPECT_NEAR(sample(64, 64), 0.3f, 1e-5f);

    strikeAndLift();
    loadScene("Site", site);  // the level played again
    runFrames(1);
    EXPECT_EQ(samplesNot(0.3f), 0);

    // A terrain whose own maps were changed is put back to the copy its ResetTerrain names.
    writeAsset("terrains/dug.json", flatTerrain(0.1f));
    const std::string pristine = site.substr(site.find("terrains/flat"), 14);
    auto swap = [&](const std::string& from, const std::string& to) {
        site.replace(site.find(from), from.size(), to);
    };
    swap("\"terrainData\": \"" + pristine, R"("terrainData": "terrains/dug)");
    swap(R"({"type": "ResetTerrain"})",
         R"({"type": "ResetTerrain", "data": ")" + pristine + R"("})");
    loadScene("Site", site);
    EXPECT_EQ(samplesNot(0.3f), 0);
    EXPECT_EQ(component<ResetTerrain>("Ground").xResolution, 129);
}

TEST_F(RaiseLowerTerrainTest, TheMouseToolIsOffUnlessAskedFor) {
    load();
    auto& input = engine::Input::current();
    const engine::Input::MouseClick middle{{640, 360}, {1280, 720}};
    input.clickMouse(1, middle);
    runFrames(1);
    EXPECT_EQ(samplesNot(0.3f), 0);

    cutter().TestWithMouse = true;
    input.clickMouse(1, middle);  // right: a full strike's lowering under the pointer
    runFrames(1);
    EXPECT_NEAR(sample(64, 64), 0.29f, 1e-5f);
    input.clickMouse(0, middle);  // left: a small raise
    runFrames(1);
    EXPECT_NEAR(sample(64, 64), 0.30f, 1e-5f);
    EXPECT_NEAR(sample(50, 64), 0.29f, 1e-5f);
    EXPECT_EQ(cutter().areaDepth, 0) << "the tool is not a strike";
}

}  // namespace
}  // namespace game
