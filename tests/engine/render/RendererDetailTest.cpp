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

// A ball close by is drawn whole; far off, a few pixels across, its coarse copy is drawn
// instead, and it comes back whole when it comes near again.
TEST_F(RendererDetail, RoundPartsAFewPixelsAcrossAreDrawnCoarse) {
    const std::size_t whole = engine::Primitives::shared("sphere")->triangleCount();
    const std::size_t coarse =
        engine::Primitives::coarseCopy(*engine::Primitives::shared("sphere")).triangleCount();
    ASSERT_LT(coarse, whole);
    EXPECT_EQ(trianglesWithBallAt(4.f), whole);
    EXPECT_EQ(trianglesWithBallAt(150.f), coarse);
    EXPECT_EQ(trianglesWithBallAt(4.f), whole);
}
