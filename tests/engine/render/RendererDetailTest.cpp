#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/GameWindow.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/GameTest.h"

namespace {

// A camera at the origin looking along +Z at one ball, drawn in an offscreen window.
class RendererDetail : public testing_support::GameTest {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        loadScene("Detail", R"({ "objects": [
            { "name": "Sun", "rotation": [50, -40, 0], "components": [ { "type": "Light" } ] },
            { "name": "Camera", "tag": "MainCamera",
              "components": [ { "type": "Camera", "fieldOfView": 60 } ] },
            { "name": "Ball", "position": [0, 0, 4], "components": [
                { "type": "MeshRenderer", "mesh": "sphere", "material": "materials/grass_ground" } ] }
        ] })");
        engine::WindowOptions options;
        options.vsync = false;
        options.frameCap = 0;
        options.fixedFrameTime = 1.0 / 60.0;
        std::string error;
        window_ = engine::installWindow(engine(), options, error);
        if (!window_)
            GTEST_SKIP() << "no GL context: " << error;
    }

    std::size_t trianglesWithBallAt(float distance) {
        find("Ball").transform().setPosition({0.f, 0.f, distance});
        window_->run(1);
        return window_->renderer().stats().triangles;
    }

    std::unique_ptr<engine::GameWindow> window_;
};

}  // namespace

// A ball close by is drawn whole; a few dozen pixels across, with fewer sides; a few pixels
// across, its coarse copy; and whole again when it comes near again.
TEST_F(RendererDetail, RoundPartsFarOffAreDrawnWithFewerSides) {
    const engine::Mesh& sphere = *engine::Primitives::shared("sphere");
    const std::size_t whole = sphere.triangleCount();
    const std::size_t middle = engine::Primitives::copyForSize(sphere, 20.f).triangleCount();
    const std::size_t coarse = engine::Primitives::coarseCopy(sphere).triangleCount();
    ASSERT_LT(middle, whole);
    ASSERT_LT(coarse, middle);
    // The ball is 1 m across; the camera sees 623 pixels of the 720 at one metre off.
    EXPECT_EQ(trianglesWithBallAt(4.f), whole);     // 78 pixels of radius
    EXPECT_EQ(trianglesWithBallAt(12.f), middle);   // 26
    EXPECT_EQ(trianglesWithBallAt(150.f), coarse);  // 2
    EXPECT_EQ(trianglesWithBallAt(4.f), whole);
}
