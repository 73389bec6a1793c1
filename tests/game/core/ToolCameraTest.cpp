#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "game/core/ToolCamera.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// A crane's pivot at the origin, its hook 10 m out and 6 m up; a near pipe, a far one, one
// switched off and one already carried on the hook.
constexpr const char* kSite = R"({ "objects": [
    { "name": "Pivot", "position": [0, 12, 0] },
    { "name": "Hook", "position": [0, 6, 10], "children": [ { "name": "Carried", "position": [0, -1, 0] } ] },
    { "name": "Near Pipe", "position": [6, 0.5, 12] },
    { "name": "Far Pipe", "position": [-20, 0.5, -5] },
    { "name": "Hidden Pipe", "active": false, "position": [1, 0.5, 10] },
    { "name": "Camera", "components": [
        { "type": "Camera", "fieldOfView": 55 },
        { "type": "ToolCamera", "tool": "Hook", "pivot": "Pivot",
          "targets": [ "Far Pipe", "Hook/Carried", "Hidden Pipe", "Near Pipe" ],
          "views": [ [35, 40, 12], [95, 12, 12] ] } ] }
  ] })";

class ToolCameraTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        loadScene("Site", kSite);
        runFrames(1);
    }
    ~ToolCameraTest() override { engine::Input::current().clearSource("test"); }
    ToolCamera& camera() { return component<ToolCamera>("Camera"); }
    // Where a point lands on a 16:9 screen, -1..1 across and up.
    glm::vec2 onScreen(const std::string& path) {
        const auto& cam = component<engine::Camera>("Camera");
        const glm::vec4 clip = cam.projection(16.f / 9.f) * cam.view() *
                               glm::vec4(find(path).transform().position(), 1.f);
        return glm::vec2(clip) / clip.w;
    }
    bool inFrame(const std::string& path) {
        const glm::vec2 p = onScreen(path);
        return std::abs(p.x) < 0.95f && std::abs(p.y) < 0.95f;
    }
};

// The nearest target that is on and not already on the hook is framed with the hook, in every
// view, from the first frame.
TEST_F(ToolCameraTest, KeepsTheHookAndTheNearestTargetInFrame) {
    EXPECT_EQ(camera().framedTarget(), &find("Near Pipe"));
    for (int view = 0; view < 2; ++view) {
        EXPECT_TRUE(inFrame("Hook")) << "view " << view;
        EXPECT_TRUE(inFrame("Near Pipe")) << "view " << view;
        camera().NextView();
        runSeconds(3);
    }
    find("Near Pipe").setActive(false);
    runSeconds(3);
    EXPECT_EQ(camera().framedTarget(), &find("Far Pipe"));
    EXPECT_TRUE(inFrame("Hook"));
    EXPECT_TRUE(inFrame("Far Pipe")) << "pulls back as they spread";
}

// The View button (key C, the VIEW pad) steps once per press, round the views.
TEST_F(ToolCameraTest, TheViewButtonStepsThroughTheViewsOncePerPress) {
    auto press = [&](bool held) {
        engine::Input::current().setButton("test", "View", held);
        runFrames(3);
    };
    EXPECT_EQ(camera().view, 0);
    press(true);
    EXPECT_EQ(camera().view, 1) << "once while held";
    press(false);
    press(true);
    EXPECT_EQ(camera().view, 0);
}

}  // namespace
}  // namespace game
