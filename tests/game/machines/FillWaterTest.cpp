#include "game/machines/FillWater.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "tests/game/machines/TaskFixture.h"

namespace game {
namespace {

// A pond raised 3 units, its water 1 unit below the pond's origin, the inflow running and the
// pond's animator off. `settings` are more FillWater fields, as JSON text.
std::string pond(const std::string& settings) {
    return R"(
    {"name": "Pond", "position": [0, 3, 0], "components": [
      {"type": "FillWater", "water": "Pond/Water", "waterParticles": "Pond/Inflow")" +
           settings + R"(},
      {"type": "Animator", "enabled": false}],
     "children": [{"name": "Water", "position": [0, -1, 0]}, {"name": "Inflow"}]})";
}

class FillWaterTest : public testing::TaskTest {
  protected:
    float level() { return find("Pond/Water").transform().localPosition().y; }
    bool animating() { return component<engine::Animator>("Pond").enabled(); }
};

// Defaults: 0.2 units a second up to 100 units above the start, so 500 seconds; no completion.
TEST_F(FillWaterTest, WithTheDefaultsThePondRisesAHundredUnitsInFiveHundredSeconds) {
    load(pond(""));
    EXPECT_FLOAT_EQ(component<FillWater>("Pond").fillAmount, 99.f) << "the mark, as a local height";
    constexpr double frame = 0.25;
    runSeconds(250.0, frame);
    EXPECT_NEAR(level(), -1.f + 50.f, 0.1f);
    runSeconds(249.0, frame);
    EXPECT_TRUE(active("Pond/Inflow"));
    EXPECT_FALSE(animating());
    runSeconds(2.0, frame);
    EXPECT_FALSE(active("Pond/Inflow"));
    EXPECT_TRUE(animating());
    EXPECT_NEAR(level(), 99.f, 0.06f);
    runSeconds(10.0, frame);
    EXPECT_NEAR(level(), 99.f, 0.06f) << "stops at the mark";
    EXPECT_EQ(completions(), 0);
}

// A level's next task starts when the pond is full, not before, and the level goes on.
TEST_F(FillWaterTest, AFullPondHandsOnToTheNextTask) {
    load(pond(R"(, "fillAmount": 1.0, "fillSpeed": 0.5,
      "onFull": [{"target": "Switch", "component": "EnableDisableObjects", "method": "HandleObjects"}])") +
         R"(, {"name": "Switch", "components": [
                {"type": "EnableDisableObjects", "playOnAwake": false,
                 "enableObjects": ["Next Task"]}]},
              {"name": "Next Task", "active": false})");
    runSeconds(1.9);
    EXPECT_FALSE(active("Next Task"));
    runSeconds(0.2);
    EXPECT_TRUE(active("Next Task"));
    runSeconds(3.0);
    EXPECT_EQ(completions(), 0);
}

TEST_F(FillWaterTest, AFullPondCompletesTheLevelTwoSecondsLaterWhenSoConfigured) {
    load(pond(R"(, "fillAmount": 1.5, "fillSpeed": 0.5, "completeLevel": true)"));
    runSeconds(2.9);
    EXPECT_TRUE(active("Pond/Inflow"));
    runSeconds(0.2);
    EXPECT_FALSE(active("Pond/Inflow"));
    EXPECT_NEAR(secondsUntilComplete(3.0), 1.9, 0.05);
    runSeconds(3.0);
    EXPECT_EQ(completions(), 1);
}

}  // namespace
}  // namespace game
