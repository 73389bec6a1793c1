/*
 * Checks the work camera by projecting scene points through the engine camera, so framing is
 * judged by where things land on screen and not by exact camera positions. SetUp loads a site with
 * a bucket, a pile and a bed; the crane test replaces it with its own. Views are changed by a
 * direct call or by the View button, and three seconds then pass so that the camera can settle
 * before it is measured.
 */
#include "game/core/WorkCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// A bucket high on one side, a pile and a bed far apart on the ground, a turret between them.
constexpr const char* kSite = R"({
  "objects": [
    {"name": "Turret", "position": [0, 1.6, 0]},
    {"name": "Bucket", "position": [-3, 6, 2]},
    {"name": "Pile", "position": [-5, 0.2, 0]},
    {"name": "Bed", "position": [5, 1.6, -1]},
    {"name": "Camera",
     "components": [{"type": "Camera", "fieldOfView": 50},
                    {"type": "WorkCamera", "tool": "Bucket", "targets": ["Pile", "Bed"],
                     "views": [[25, 42, 1.0, 0], [-90, 30, 1.0, 1]], "turnWith": "Turret"}]}
  ]
})";

class WorkCameraTest : public testing_support::GameTest {
  protected:
    void SetUp() override { loadScene("Site", kSite); }
    // Drops whatever the test's input source still holds, so that a pressed View button cannot
    // carry over into a later test.
    ~WorkCameraTest() override { engine::Input::current().clearSource("test"); }
    WorkCamera& camera() { return component<WorkCamera>("Camera"); }
    // Where a point lands on a 16:9 screen, -1..1 each way when it is in the picture.
    glm::vec2 onScreen(const std::string& path) {
        const auto& cam = component<engine::Camera>("Camera");
        const glm::vec4 clip = cam.projection(16.f / 9.f) * cam.view() *
                               glm::vec4(find(path).transform().position(), 1.f);
        // The divide by w gives screen coordinates, with the edges at -1 and 1. A point behind the
        // camera has a negative w and can still land in that range, so the result holds for points
        // in front.
        return glm::vec2(clip) / clip.w;
    }
    void press(bool held) { engine::Input::current().setButton("test", "View", held); }
};

TEST_F(WorkCameraTest, EveryViewKeepsTheToolAndItsTargetsInThePicture) {
    for (int view = 0; view < 2; ++view) {
        runSeconds(3);
        for (const char* path : {"Bucket", "Pile", "Bed"}) {
            const glm::vec2 at = onScreen(path);
            EXPECT_LT(std::abs(at.x), 0.95f) << path << " in view " << view;
            EXPECT_LT(std::abs(at.y), 0.95f) << path << " in view " << view;
        }
        camera().SwitchView();
    }
}

TEST_F(WorkCameraTest, TheViewButtonSwitchesOncePerPressAndTheShoulderViewTurnsWithTheTurret) {
    press(true);
    runFrames(3);
    EXPECT_EQ(camera().view, 1) << "held for three frames, switched once";
    // The release needs a frame of its own; without it the next press would look like the same
    // hold and switch nothing.
    press(false);
    runFrames(1);
    press(true);
    runFrames(1);
    EXPECT_EQ(camera().view, 0) << "the views go round";
    press(false);

    camera().SwitchView();
    runSeconds(3);
    const glm::vec3 before = find("Camera").transform().forward();
    find("Turret").transform().setLocalEulerAngles({0, 90, 0});
    runSeconds(3);
    const glm::vec3 after = find("Camera").transform().forward();
    const float turned =
        glm::degrees(std::atan2(after.x, after.z) - std::atan2(before.x, before.z));
    // The difference of two headings can be off by a full turn: from 170 to -100 degrees gives
    // -270, which remainder brings back to 90.
    EXPECT_NEAR(std::remainder(turned, 360.f), 90.f, 8.f);
}

// A crane's hook among pipes lying round it: of those only the nearest that is on and not
// already on the hook is framed with it, so the camera stays close on the work.
constexpr const char* kCraneSite = R"({
  "objects": [
    {"name": "Slewing", "position": [0, 13, 0]},
    {"name": "Hook", "position": [0, 6, 10], "children": [{"name": "Carried", "position": [0, -1, 0]}]},
    {"name": "Near Pipe", "position": [6, 0.5, 12]},
    {"name": "Far Pipe", "position": [-20, 0.5, -5]},
    {"name": "Hidden Pipe", "active": false, "position": [1, 0.5, 10]},
    {"name": "Camera",
     "components": [{"type": "Camera", "fieldOfView": 55},
                    {"type": "WorkCamera", "tool": "Hook", "turnWith": "Slewing",
                     "nearestOf": ["Far Pipe", "Hook/Carried", "Hidden Pipe", "Near Pipe"],
                     "views": [[40, 30, 1, 1], [200, 14, 1, 1]], "minDistance": 14}]}
  ]
})";

TEST_F(WorkCameraTest, OfACranesLoadsOnlyTheNearestIsFramedWithTheHook) {
    loadScene("Crane", kCraneSite);
    runSeconds(3);
    // From the hook, Carried is 1 m away, Hidden Pipe about 5.6 m, Near Pipe 8.4 m and Far Pipe
    // 25.6 m. The two closest must be ruled out for Near Pipe to win.
    EXPECT_EQ(camera().nearestTarget(), &find("Near Pipe"));
    const float close =
        glm::length(find("Camera").transform().position() - find("Hook").transform().position());
    for (const char* path : {"Hook", "Near Pipe"}) {
        EXPECT_LT(std::abs(onScreen(path).x), 0.95f) << path;
        EXPECT_LT(std::abs(onScreen(path).y), 0.95f) << path;
    }
    // Leaves Far Pipe as the one eligible load, about three times as far from the hook, so the
    // camera has to move further back than the distance kept in close.
    find("Near Pipe").setActive(false);
    runSeconds(3);
    EXPECT_EQ(camera().nearestTarget(), &find("Far Pipe"));
    EXPECT_LT(std::abs(onScreen("Far Pipe").x), 0.95f) << "pulls back as the work spreads";
    EXPECT_GT(
        glm::length(find("Camera").transform().position() - find("Hook").transform().position()),
        close);
}

}  // namespace
}  // namespace game
