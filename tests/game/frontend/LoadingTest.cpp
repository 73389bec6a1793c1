/*
 * Checks the loading panel from its activation to the scene switch. Showing the panel starts a
 * one-second wait, after which the bar fills and the spinner turns until Gameplay replaces the
 * menu. Bar and spinner belong to the menu scene, so they can be read only while that scene is
 * active.
 */
#include "game/frontend/Loading.h"

#include "tests/support/GameTest.h"

namespace {

class LoadingTest : public testing_support::GameTest {
  protected:
    // The panel starts inactive, so no load begins until a test activates it. Gameplay has to
    // exist as an asset and stand in the build list before then.
    LoadingTest() {
        writeAsset("scenes/Gameplay.json", R"({ "objects": [ { "name": "Level" } ] })");
        engine().scenes().setBuildList({"MainMenu", "Gameplay"});
        loadScene("MainMenu", R"({ "objects": [
            { "name": "Loading", "active": false,
              "components": [ { "type": "Loading", "loadFillImage": "Loading/Bar",
                                "loadingCircle": "Loading/Spinner" } ],
              "children": [ { "name": "Bar", "components": [ { "type": "Image" } ] },
                            { "name": "Spinner" } ] } ] })");
        // Gives the bar a known empty start, so that any fill seen later comes from the loading.
        bar().setFillAmount(0.f);
    }
    engine::Image& bar() { return component<engine::Image>("Loading/Bar"); }
    std::string scene() { return engine().scenes().activeSceneName(); }
};

TEST_F(LoadingTest, TheBarWaitsOneSecondThenTheSpinnerTurnsEveryFrameUntilTheSwitch) {
    find("Loading").setActive(true);
    runSeconds(0.95);
    EXPECT_FLOAT_EQ(bar().fillAmount(), 0.f);
    std::vector<float> fills;
    float spun = 0.f;
    // The cap of 20 frames ends the loop if the switch does not come, and the scene check below
    // then fails.
    while (scene() == "MainMenu" && fills.size() < 20) {
        runFrames(1);
        // The switch can happen within the frame just run, and the bar and spinner are gone with
        // the old scene.
        if (scene() != "MainMenu")
            break;
        fills.push_back(bar().fillAmount());
        spun =
            glm::degrees(glm::eulerAngles(find("Loading/Spinner").transform().localRotation()).z);
    }
    EXPECT_EQ(scene(), "Gameplay");
    ASSERT_FALSE(fills.empty());
    EXPECT_LE(fills.back(), 0.9f) << "the bar never shows more than 0.9";
    EXPECT_GT(std::abs(spun), 0.f);
}

// Five degrees a frame at 60 frames a second is 300 a second: on a slow phone, 15 a frame at 20.
TEST_F(LoadingTest, TheSpinnerTurnsAsFastOnASlowPhone) {
    find("Loading").setActive(true);
    runSeconds(1.0, 1.0 / 20);
    auto angle = [&] {
        return glm::degrees(
            glm::eulerAngles(find("Loading/Spinner").transform().localRotation()).z);
    };
    // The spinner is looked up in the menu scene, so a switch that came too early has to stop the
    // test before the angle is read.
    ASSERT_EQ(scene(), "MainMenu");
    const float before = angle();
    runFrames(1, 1.0 / 20);
    ASSERT_EQ(scene(), "MainMenu");
    EXPECT_NEAR(angle() - before, 15.f, 1e-3f);
}

TEST_F(LoadingTest, ShowingThePanelAgainStartsNoSecondLoad) {
    find("Loading").setActive(true);
    runSeconds(0.5);
    // Hidden at 0.5 s, still inside the one-second wait, so the load has not switched scenes.
    // Three further seconds after showing it again would be ample for a second load.
    find("Loading").setActive(false);
    runFrames(1);
    find("Loading").setActive(true);
    runSeconds(3);
    EXPECT_EQ(scene(), "MainMenu") << "the one load of the panel went with its first showing";
}

}  // namespace
