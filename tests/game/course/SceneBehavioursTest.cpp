/*
 * Tests the small behaviours that dress a scene: switching objects, running listed calls,
 * scrolling, pulsing, turning and gliding. Nearly all of them sit in one prop scene, which load()
 * builds afresh, and each test lets time pass, moves a body or toggles an object before reading
 * the result. The clock matters: some effects follow game time, while the marker must follow real
 * time. The ads fixture is the base because two tests also read the analytics events and the ad
 * network.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "game/course/AnimateObject.h"
#include "game/course/InvokeEventsOnEnable.h"
#include "game/course/mainscript.h"
#include "game/storage/PrefKeys.h"
#include "tests/game/ads/AdsFixture.h"

namespace game {
namespace {

// OpenA and OpenB have playOnAwake off, so they act only when called, and A or B turning on proves
// which event list ran. Events starts inactive so that a test can choose the moment it is enabled.
constexpr const char* kProps = R"({
  "objects": [
    {"name": "Both"}, {"name": "Off", "active": false}, {"name": "A", "active": false},
    {"name": "B", "active": false}, {"name": "Gate", "active": false},
    {"name": "Switch", "components": [
      {"type": "EnableDisableObjects", "enableObjects": ["Both", "Off"],
       "disableObjects": ["Both"]}]},
    {"name": "OpenA", "components": [
      {"type": "EnableDisableObjects", "playOnAwake": false, "enableObjects": ["A"]}]},
    {"name": "OpenB", "components": [
      {"type": "EnableDisableObjects", "playOnAwake": false, "enableObjects": ["B"]}]},
    {"name": "GateSensor", "position": [0, 0, 20], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]},
      {"type": "EnableDisableObjects", "playOnAwake": false, "isTrigger": true,
       "enableObjects": ["Gate"]}]},
    {"name": "Events", "active": false, "components": [
      {"type": "InvokeEventsOnEnable", "invokeOnEnable": false,
       "eventsOnEnable": [{"target": "OpenA", "component": "EnableDisableObjects",
                           "method": "HandleObjects"}],
       "eventsOnDisable": [{"target": "OpenB", "component": "EnableDisableObjects",
                            "method": "HandleObjects"},
                           {"target": "Events", "component": "InvokeEventsOnEnable",
                            "method": "ReportDesignEvent", "arg": "Tutorial:ArmShown"}]}]},
    {"name": "Belt", "components": [{"type": "MeshRenderer", "mesh": "cube"},
      {"type": "TextureOffsetChagne", "speed": 2, "ScrollOffset": [0, 1]}]},
    {"name": "StillBelt", "components": [{"type": "MeshRenderer", "mesh": "cube"},
      {"type": "TextureOffsetChagne", "speed": 5}]},
    {"name": "Marker", "components": [{"type": "CPAnim"}]},
    {"name": "Fan", "components": [{"type": "AutoRotate"}]},
    {"name": "Target", "position": [8, 0, 0], "rotation": [0, 90, 0]},
    {"name": "Piece", "components": [{"type": "BoxCollider", "enabled": false},
      {"type": "AnimateObject", "destination": "Target"}]},
    {"name": "Idle", "components": [{"type": "AnimateObject"}]},
    {"name": "Counter", "components": [{"type": "BoxCollider", "enabled": false},
      {"type": "EnableComponents", "col": "Counter"}]},
    {"name": "Bar", "components": [{"type": "DummyBar"}]},
    {"name": "Player", "tag": "Player", "position": [0, 0, -10], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [1, 1, 1]}]},
    {"name": "Rock", "tag": "Rock", "position": [10, 0, -10], "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [1, 1, 1]}]}
  ]
})";

class SceneBehavioursTest : public ads_testing::AdsTest {
  protected:
    // The level number is stored before the scene loads, so a behaviour that reads it from then on
    // sees this level. Calling it again replaces the scene, which the level loop below depends on.
    void load(int level = 1) {
        PrefKeys::LevelNo.set(level);
        loadScene("Props", kProps);
        runFrames(1);
    }
    bool active(const std::string& path) { return find(path).activeSelf(); }
    glm::vec2 offsetOf(const std::string& path) {
        return component<engine::MeshRenderer>(path).material().textureOffset("_MainTex");
    }
    // Velocity is left alone: these bodies have no gravity and start at rest. The three frames
    // give the trigger time to react.
    void move(const std::string& path, glm::vec3 at) {
        auto& rb = component<engine::RigidBody>(path);
        rb.teleport(at, glm::quat(1.f, 0.f, 0.f, 0.f));
        runFrames(3);
    }
};

TEST_F(SceneBehavioursTest, SwitchingOffRunsSecondSoAnObjectInBothListsEndsUpOff) {
    load();
    // Both starts active and Off inactive, so each of these two checks needs a real change made by
    // the switch.
    EXPECT_FALSE(active("Both"));
    EXPECT_TRUE(active("Off"));
    EXPECT_FALSE(active("A")) << "playOnAwake false waits for a call";
}

TEST_F(SceneBehavioursTest, ATriggerSwitchWaitsForItsTagOnly) {
    load();
    // The rock goes first and stays in the sensor. The gate opening afterwards is therefore down
    // to the player's tag, not to a body being there.
    move("Rock", {0, 0, 20});
    EXPECT_FALSE(active("Gate"));
    move("Player", {0, 0, 20});
    EXPECT_TRUE(active("Gate"));
}

TEST_F(SceneBehavioursTest, WithoutInvokeOnEnableOnlyTheDisableListRunsByItself) {
    load();
    find("Events").setActive(true);
    EXPECT_FALSE(active("A"));
    // The disable list has two entries, and the second calls a method on Events itself just as it
    // is being switched off. Both must still run.
    find("Events").setActive(false);
    EXPECT_TRUE(active("B"));
    ASSERT_FALSE(analytics().events().empty());
    EXPECT_EQ(analytics().events().back().id, "Tutorial:ArmShown") << "sent without a prefix";
    // Events is inactive at this point, so the manual call has to run the enable list without the
    // object being on.
    component<InvokeEventsOnEnable>("Events").InvokeEventsManually();
    EXPECT_TRUE(active("A"));
}

// The offset follows the game clock; a zero direction never moves whatever the speed.
TEST_F(SceneBehavioursTest, TexturesScrollWithTheClockAndAZeroDirectionStaysStill) {
    load();
    runSeconds(1.0);
    // Taken from the engine's clock and not assumed to be 1.0, because load() has already run a
    // frame. At speed 2 the 0.05 tolerance allows 0.025 s of difference.
    const float t = static_cast<float>(engine().time().time());
    EXPECT_NEAR(offsetOf("Belt").y, 2.f * t, 0.05f);
    EXPECT_FLOAT_EQ(offsetOf("Belt").x, 0.f);
    // Neither belt names a material, yet one has scrolled and the other has not, so an offset must
    // stay with its own renderer.
    EXPECT_EQ(offsetOf("StillBelt"), glm::vec2(0.f, 0.f));
}

TEST_F(SceneBehavioursTest, TheMarkerPulsesInRealTimeWhilePlayIsFrozen) {
    load();
    // One real second now moves the game clock by only 0.0001 s, so a pulse driven by game time
    // would stay at about 1.0.
    engine().time().setTimeScale(0.0001f);
    runSeconds(1.0);
    // The scale climbs from 1.0 to 1.3 in two seconds, 0.15 a second, then returns at the same
    // rate: 1.15, 1.3 and 1.15 at one, two and three seconds.
    EXPECT_NEAR(find("Marker").transform().localScale().x, 1.15f, 0.02f);
    runSeconds(1.0);
    EXPECT_NEAR(find("Marker").transform().localScale().x, 1.3f, 0.02f);
    runSeconds(1.0);
    EXPECT_NEAR(find("Marker").transform().localScale().x, 1.15f, 0.02f) << "and back";
}

TEST_F(SceneBehavioursTest, AFanTurnsAHundredAndFiftyDegreesASecond) {
    load();
    const float before = find("Fan").transform().localEulerAngles().y;
    // Half a second gives 75 degrees, which keeps the angle well away from wrapping at 360, so a
    // plain difference works.
    runSeconds(0.5);
    EXPECT_NEAR(find("Fan").transform().localEulerAngles().y - before, 75.f, 1.f);
}

TEST_F(SceneBehavioursTest, APieceGlidesIntoPlaceThenBecomesSolidOnLevelFiveOnly) {
    struct Case {
        int level;
        bool solid;
    };
    for (const Case& c : {Case{5, true}, Case{1, false}}) {
        load(c.level);
        // Still under way at 1.9 seconds; after 7.9 in all the piece must be exactly on its
        // target. On both levels the component then removes itself, and only the collider depends
        // on the level.
        runSeconds(1.9);
        EXPECT_LT(find("Piece").transform().position().x, 8.f) << "level " << c.level;
        runSeconds(6.0);
        EXPECT_NEAR(find("Piece").transform().position().x, 8.f, 1e-4f);
        EXPECT_EQ(find("Piece").getComponent<AnimateObject>(), nullptr) << "level " << c.level;
        EXPECT_EQ(find("Piece").getComponent<engine::BoxCollider>()->enabled(), c.solid)
            << "level " << c.level;
    }
    // This is the scene of the last pass, nearly eight seconds old, so Idle had ample time to
    // finish and remove itself if it were going to.
    EXPECT_NE(find("Idle").getComponent<AnimateObject>(), nullptr) << "no destination: no work";
}

// Three one-liners: a collider switched on for play, an interstitial asked for from a button
// (whatever number it is given), an object kept when the next scene loads.
TEST_F(SceneBehavioursTest, TheOneLineBehavioursDoTheirOneThing) {
    loadAdsScene(R"({"name": "Ad Button", "components": [{"type": "mainscript"}]})");
    startAds();
    component<mainscript>("Ad Button").Showad(7);
    runFrames(2);
    EXPECT_TRUE(network().onScreen("inter"));

    // Replaces the ad scene with the props, whose Counter has its collider switched off in the
    // scene data.
    load();
    EXPECT_TRUE(component<engine::BoxCollider>("Counter").enabled());
    writeAsset("scenes/Next.json", R"({"objects": [{"name": "Other"}]})");
    ASSERT_TRUE(engine().scenes().loadSceneNow("Next"));
    runFrames(1);
    EXPECT_NE(engine().scenes().find("Bar"), nullptr);
    // Counter is the control: its absence proves the old scene was really unloaded, so Bar was
    // kept on purpose.
    EXPECT_EQ(engine().scenes().find("Counter"), nullptr);
}

}  // namespace
}  // namespace game
