/*
 * Switches a ConcreteMixer on and follows its two jobs, filling and pouring. Which job a switch-on
 * starts depends on whether the drop bay object is active: while it is off the truck is filled,
 * and the end of the filling turns it on; once it is on, the truck is set down at the drop point
 * and pours. The tests set that object by hand to reach either job directly. Only the pour reports
 * a completion.
 */
#include "game/machines/ConcreteMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "tests/game/machines/TaskFixture.h"

namespace game {
namespace {

// The mixer off, on ground of its own; the drop point 10 m away and turned a quarter round; the
// cement surface `below` units under the level mark (-0.46 unless the scene says otherwise).
std::string mixerSite(float below) {
    // The surface starts at -0.46 - `below`: 0.8 gives -1.26, while a negative value such as -0.2
    // gives -0.26, already above the mark.
    return R"(
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Fill Camera", "active": false, "components": [{"type": "Camera"}]},
    {"name": "Drop Camera", "active": false, "components": [{"type": "Camera"}]},
    {"name": "Drop Bay", "active": false},
    {"name": "Drop Point", "position": [10, 0.2, 5], "rotation": [0, 90, 0]},
    {"name": "Inflow", "active": false},
    {"name": "Chute Stream", "active": false},
    {"name": "Cement", "position": [10, )" +
           std::to_string(-0.46f - below) + R"(, 8]},
    {"name": "Mixer", "position": [0, 0.5, 0], "components": [
      {"type": "BoxCollider", "size": [2, 1, 4]},
      {"type": "RigidBody", "mass": 1000},
      {"type": "ConcreteMixer", "enabled": false, "fillCementCamera": "Fill Camera",
       "dropCementCamera": "Drop Camera", "dropCementParking": "Drop Bay", "dropPoint": "Drop Point",
       "cementFill": "Cement", "fillEffect": "Inflow", "pourEffect": "Chute Stream"}]})";
}

class ConcreteMixerTest : public testing::TaskTest {
  protected:
    ConcreteMixer& mixer() { return component<ConcreteMixer>("Mixer"); }
    // Held means kinematic: physics does not move the truck while a job has hold of it.
    bool held() { return component<engine::RigidBody>("Mixer").isKinematic; }
    // The main view is judged by its Camera component, the two job cameras by whether their
    // objects are active.
    bool mainView() { return component<engine::Camera>("Main Camera").enabled(); }
};

TEST_F(ConcreteMixerTest, TheFirstSwitchOnFillsForThreeSecondsThenLetsTheTruckGoToTheDropBay) {
    load(mixerSite(0.8f));
    mixer().SetEnabled(true);
    // 2.9 s and then 3.1 s bracket the end of the three-second filling.
    runSeconds(2.9);
    EXPECT_TRUE(active("Fill Camera"));
    EXPECT_TRUE(active("Inflow"));
    EXPECT_FALSE(mainView());
    EXPECT_TRUE(held());
    EXPECT_FALSE(active("Drop Bay"));

    runSeconds(0.2);
    EXPECT_FALSE(active("Fill Camera"));
    EXPECT_FALSE(active("Inflow"));
    EXPECT_TRUE(mainView());
    EXPECT_FALSE(held()) << "let go to drive on";
    EXPECT_FALSE(mixer().enabled()) << "switched itself off";
    EXPECT_TRUE(active("Drop Bay"));
    EXPECT_NEAR(find("Mixer").transform().position().x, 0.f, 0.01f) << "not sent anywhere";
    EXPECT_EQ(completions(), 0);
}

TEST_F(ConcreteMixerTest, SwitchedOnAgainWhileTheDropBayIsStillOffItIsFilledAgain) {
    load(mixerSite(0.8f));
    mixer().SetEnabled(true);
    runSeconds(3.1);
    // Undoes what the filling did. The next switch-on then fills again, which shows that the bay's
    // state decides and not the number of times the mixer was switched on.
    find("Drop Bay").setActive(false);

    mixer().SetEnabled(true);
    runFrames(1);
    EXPECT_TRUE(active("Fill Camera"));
    EXPECT_FALSE(active("Drop Camera"));
    EXPECT_NEAR(find("Mixer").transform().position().x, 0.f, 0.01f);
    runSeconds(3.1);
    EXPECT_TRUE(active("Drop Bay"));
    EXPECT_EQ(completions(), 0);
}

// The surface rises 0.8 units a second, after half a second, until it is above the mark.
TEST_F(ConcreteMixerTest, TheSecondSwitchOnPoursAtTheDropPointUntilTheCementIsLevel) {
    struct Case {
        float below;
        double completesAfter;
    };
    // Half a second of waiting plus the rise at 0.8 units a second: 0.5 + 0.8 / 0.8 = 1.5 s, and
    // 0.5 + 0.4 / 0.8 = 1.0 s. The last case starts above the mark, so only the wait is left.
    for (const Case c : {Case{0.8f, 1.5}, Case{0.4f, 1.0}, Case{-0.2f, 0.5}}) {
        SCOPED_TRACE(c.below);
        // Every case loads the site afresh, and the count of one completion below relies on
        // starting from zero again each time.
        load(mixerSite(c.below));
        find("Drop Bay").setActive(true);
        mixer().SetEnabled(true);
        // No frame has run since the switch-on, so the move to the drop point has to happen inside
        // SetEnabled itself.
        EXPECT_NEAR(find("Mixer").transform().position().x, 10.f, 1e-4f);
        EXPECT_NEAR(find("Mixer").transform().position().z, 5.f, 1e-4f);
        EXPECT_NEAR(find("Mixer").transform().localEulerAngles().y, 90.f, 0.01f);
        EXPECT_TRUE(held());
        EXPECT_TRUE(active("Drop Camera"));
        EXPECT_FALSE(mainView());
        EXPECT_FALSE(active("Fill Camera"));

        const double seconds = secondsUntilComplete(4.0);
        EXPECT_NEAR(seconds, c.completesAfter, 0.05);
        EXPECT_GT(height("Cement"), -0.46f);
        // The surface may pass the mark by at most one frame's rise, 0.8 / 60 or about 0.013
        // units. Where it starts above the mark, the limit is measured from that start instead.
        EXPECT_LT(height("Cement"), std::max(-0.46f - c.below, -0.46f) + 0.8f / 60.f + 1e-4f)
            << "stops once level";
        EXPECT_FALSE(active("Drop Camera"));
        EXPECT_FALSE(active("Chute Stream"));
        EXPECT_TRUE(mainView());
        EXPECT_EQ(completions(), 1);
        runSeconds(1.0);
        EXPECT_EQ(completions(), 1) << "once";
        EXPECT_NEAR(find("Mixer").transform().position().x, 10.f, 1e-3f) << "still held";
    }
}

TEST_F(ConcreteMixerTest, ThePourWaitsHalfASecondThenRisesPointEightUnitsASecond) {
    load(mixerSite(0.8f));
    find("Drop Bay").setActive(true);
    mixer().SetEnabled(true);
    // Still inside the half-second wait, so neither the surface nor the stream may have begun.
    runSeconds(0.45);
    EXPECT_NEAR(height("Cement"), -1.26f, 1e-4f);
    EXPECT_FALSE(active("Chute Stream"));
    // One second in all, of which half is pouring: 0.5 * 0.8 = 0.4 units. The tolerance of 0.03
    // allows for about two frames.
    runSeconds(0.55);
    EXPECT_TRUE(active("Chute Stream"));
    EXPECT_NEAR(height("Cement"), -1.26f + 0.4f, 0.03f);
    // Frozen play holds the pour where it stands.
    engine().time().setTimeScale(0.0001f);
    // The remaining 0.4 units would take only half a second at normal speed. At this time scale
    // two seconds add about 0.00016 units, well within the tolerance.
    const float frozenAt = height("Cement");
    runSeconds(2.0);
    EXPECT_NEAR(height("Cement"), frozenAt, 1e-3f);
    EXPECT_EQ(completions(), 0);
}

}  // namespace
}  // namespace game
