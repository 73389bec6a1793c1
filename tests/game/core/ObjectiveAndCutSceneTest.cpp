/*
 * Runs objective steps, a cut-scene, end cameras and fixed objective texts inside the gameplay
 * scene and checks which objects and screens they leave active. Each test passes extra objects as
 * JSON to startLevel, which splices them in ahead of the scene's own, runs one frame and confirms
 * the objective. The object under test is then fired by a direct call, by activating it, or by
 * starting with the scene. Time advances in pieces that end just before and just after an expected
 * change, so an early or late one fails.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "game/core/EventManager.h"
#include "game/core/Objective.h"
#include "tests/game/core/GameplayFixture.h"

namespace game {
namespace {

using gameplay_testing::GameplayTest;

// A last step with a fade-in of 1 s and a fade-out of 0.5 s that completes the level 3 s after
// its cut, and an intro cut-scene of 6.5 s that a level activates later.
constexpr const char* kSteps = R"(
    { "name": "Step", "position": [40, 1, 40],
      "components": [ { "type": "BoxCollider", "isTrigger": true },
        { "type": "Objective", "fadeIn": "StepFadeIn", "fadeOut": "StepFadeOut",
          "objectivePanel": "Canvas/ObjectivePanel", "nextObjective": "Park the pickup",
          "objectsToReposition": ["Moved/A", "Moved/B", "Moved/C"],
          "objectsNewPosition": ["Places/A", "Places/B", "Places/C", "Places/Spare"],
          "completeLevel": true, "levelCompleteDuration": 3 } ],
      "children": [ { "name": "Arrow" }, { "name": "Sign" } ] },
    { "name": "StepFadeIn", "active": false,
      "components": [ { "type": "Animator", "clip": "animations/fade_in" } ] },
    { "name": "StepFadeOut", "active": false,
      "components": [ { "type": "Animator", "clip": "testclips/half" } ] },
    { "name": "Moved", "children": [ { "name": "A" }, { "name": "B" }, { "name": "C" }, { "name": "D" } ] },
    { "name": "Places", "children": [ { "name": "A", "position": [1, 0, 0] },
        { "name": "B", "position": [2, 0, 0], "rotation": [0, 90, 0] },
        { "name": "C", "position": [3, 0, 0] }, { "name": "Spare", "position": [4, 0, 0] } ] },
    { "name": "Intro", "active": false,
      "components": [ { "type": "TimelinePlayer", "timeline": "testclips/intro" },
                      { "type": "CutSceneCamera", "playableTimeline": "Intro" } ] })";

class ObjectiveStepTest : public GameplayTest {
  protected:
    // Both assets must exist before startLevel loads kSteps, which names them by path. They
    // animate nothing; their lengths of 0.5 s and 6.5 s are what the timing checks rely on.
    ObjectiveStepTest() {
        writeAsset("testclips/half.json", R"({ "name": "half", "length": 0.5, "curves": [] })");
        writeAsset("testclips/intro.json", R"({ "duration": 6.5, "tracks": [] })");
    }
    // Returns the first box collider from inside the loop, so reaching the throw means the object
    // has none. Colliders of another shape are not looked for.
    engine::Collider& collider(const std::string& path) {
        for (auto* c : find(path).getComponents<engine::BoxCollider>())
            return *c;
        throw std::runtime_error("no collider on " + path);
    }
    Objective& step() { return component<Objective>("Step"); }
};

TEST_F(ObjectiveStepTest, OnlyThePlayerStartsTheStepAndItWinsTheLevelFourAndAHalfSecondsLater) {
    startLevel(7, true, kSteps);
    step().onTriggerEnter(collider("Traffic"));
    EXPECT_FALSE(active("Step/Arrow"));
    EXPECT_TRUE(active("Step/Sign"));
    EXPECT_FALSE(active("StepFadeIn"));

    step().onTriggerEnter(collider("Pickup/Colliders/Body"));
    EXPECT_TRUE(active("StepFadeIn"));
    runSeconds(1.05);
    EXPECT_FALSE(active("StepFadeIn"));
    EXPECT_TRUE(active("StepFadeOut"));
    // Objects and places pair up by index, and B's 90 degrees show that rotation is taken over as
    // well as position. The place list is one longer than the object list, so Spare goes unused; D
    // is not listed and stays at x 0.
    EXPECT_FLOAT_EQ(find("Moved/A").transform().position().x, 1.f);
    EXPECT_FLOAT_EQ(find("Moved/B").transform().eulerAngles().y, 90.f);
    EXPECT_FLOAT_EQ(find("Moved/C").transform().position().x, 3.f);
    EXPECT_FLOAT_EQ(find("Moved/D").transform().position().x, 0.f);
    runSeconds(0.5);
    EXPECT_FALSE(active("StepFadeOut"));
    EXPECT_TRUE(active("Canvas/ObjectivePanel"));
    EXPECT_EQ(component<engine::TextLabel>("Canvas/ObjectivePanel/Text").text, "Park the pickup");
    runSeconds(2.85);  // 4.4 s after the entry
    EXPECT_FALSE(active("Canvas/LevelComplete"));
    // Brings the total to 4.55 s, just past the 1 + 0.5 + 3 = 4.5 s of fade-in, fade-out and
    // levelCompleteDuration.
    runSeconds(0.15);
    EXPECT_TRUE(active("Canvas/LevelComplete"));
    EXPECT_EQ(countLines("level Complete"), 1);
}

TEST_F(ObjectiveStepTest, ACutSceneHoldsTheClockAndTheScreensAndLevelEventsAreLostMeanwhile) {
    startLevel(7, true, kSteps);
    runSeconds(2);
    const float clock = manager().timer;
    find("Intro").setActive(true);
    EXPECT_FALSE(find("Level Manager").activeSelf());
    EXPECT_FALSE(component<engine::Canvas>("Canvas").enabled());

    runSeconds(3);
    // Raised 3 s into the cut-scene. The last check of the test, a second after play resumes,
    // shows that the event is dropped and not delivered late.
    EventManager::Instance->LevelCompleteEvent();
    runSeconds(3.4);  // 6.4 s into the cut-scene
    EXPECT_FLOAT_EQ(manager().timer, clock);
    EXPECT_FALSE(component<engine::Canvas>("Canvas").enabled());
    EXPECT_FALSE(active("Canvas/LevelComplete"));
    EXPECT_EQ(countLines("Gameplay Started"), 0);

    runSeconds(0.15);
    EXPECT_EQ(countLines("Gameplay Started"), 1);
    EXPECT_TRUE(find("Level Manager").activeSelf());
    EXPECT_TRUE(component<engine::Canvas>("Canvas").enabled());
    EXPECT_FALSE(find("Intro").activeSelf());
    runSeconds(1);
    // The timer counts down, so one second of play takes it to clock - 1. The tolerance also
    // covers the roughly 0.05 s played between the end of the intro at 6.5 s and the checks at
    // 6.55 s.
    EXPECT_NEAR(manager().timer, clock - 1.f, 0.2f);
    EXPECT_FALSE(active("Canvas/LevelComplete"));
}

TEST_F(ObjectiveStepTest, AnEndCameraRaisesOnlyTheWinWhenBothAreSetAndNothingWithNeither) {
    startLevel(7, true, R"(
        { "name": "Both", "components": [ { "type": "GameEndCamera", "levelComplete": true, "levelFail": true } ] },
        { "name": "Neither", "components": [ { "type": "GameEndCamera" } ] })");
    // The checks at 1.9 s and 2.1 s bracket a win screen that comes up about 2 s after the start.
    runSeconds(1.9);
    EXPECT_FALSE(active("Canvas/LevelComplete"));
    runSeconds(0.2);
    EXPECT_TRUE(active("Canvas/LevelComplete"));
    EXPECT_FALSE(active("Canvas/LevelFail"));
}

TEST_F(ObjectiveStepTest, AFixedObjectiveShowsWhileEnabledAndClearsWhenDisabled) {
    startLevel(7, true, R"(
        { "name": "Hint", "components": [ { "type": "ObjectiveDialogue",
            "objectivePanel": "Canvas/ObjectivePanel", "dialogue": "Follow the arrows" } ] })");
    EXPECT_TRUE(active("Canvas/ObjectivePanel"));
    EXPECT_EQ(component<engine::TextLabel>("Canvas/ObjectivePanel/Text").text, "Follow the arrows");
    // No frame runs between this call and the checks, so the panel and its text must be cleared
    // within setActive itself.
    find("Hint").setActive(false);
    EXPECT_FALSE(active("Canvas/ObjectivePanel"));
    EXPECT_EQ(component<engine::TextLabel>("Canvas/ObjectivePanel/Text").text, "");
}

TEST_F(ObjectiveStepTest, AStepWithoutFadeSceneDoesNothingAtAll) {
    startLevel(7, true, R"(
        { "name": "Idle", "components": [ { "type": "Objective", "fadeScene": false,
            "fadeIn": "Canvas/FadeIn", "fadeOut": "Canvas/FadeOut", "completeLevel": true,
            "currentTaskControls": ["Canvas/Controls/Dumper"] } ] })");
    // Called directly, so that fadeScene being false is what holds the step back. The 3 s leave
    // time for a delayed win to show up.
    component<Objective>("Idle").ShowNextObjective();
    runSeconds(3);
    EXPECT_FALSE(active("Canvas/FadeIn"));
    EXPECT_FALSE(active("Canvas/Controls/Dumper"));
    EXPECT_FALSE(active("Canvas/LevelComplete"));
}

}  // namespace
}  // namespace game
