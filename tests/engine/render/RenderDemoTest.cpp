#include <gtest/gtest.h>
#include <stb_image.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/EngineComponents.h"
#include "engine/platform/Engine.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/DisplaySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

struct Pixel {
    int r, g, b;
};

class RenderDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        registerEngineComponents();
        ASSERT_TRUE(engine.scenes().loadSceneNow("RenderDemo"));
        WindowOptions options;
        options.vsync = false;
        options.frameCap = 0;
        options.fixedFrameTime = 1.0 / 60.0;
        std::string error;
        window = installWindow(engine, options, error);
        if (!window)
            GTEST_SKIP() << "no GL context: " << error;
    }

    Pixel at(int x, int y) const {
        const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
        return {p[0], p[1], p[2]};
    }

    void TearDown() override {
        if (pixels)
            stbi_image_free(pixels);
    }

    // Saves five frames' picture and checks its world and its screens.
    void expectTheDemoPicture();

    Engine engine;
    std::unique_ptr<GameWindow> window;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
};

// Per process: the same tests also run at once in a window on a virtual display.
std::filesystem::path scratchPng(const char* name) {
    return std::filesystem::path(::testing::TempDir()) /
           (std::string(name) + "-" + std::to_string(getpid()) + ".png");
}

bool near(Pixel p, Pixel want, int tolerance = 40) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
}

}  // namespace

// The world and the screens at a render scale: a smaller picture of the world is scaled up the
// right way round, and the screens over it are drawn at full size wherever the layout puts them.
TEST_F(RenderDemo, ScreenshotShowsTheWorldAndTheScreenElementsWhereTheLayoutPutsThem) {
    for (int percent : {100, 50}) {
        SCOPED_TRACE(std::to_string(percent) + " %");
        displaySettings(engine).setRenderScalePercent(percent);
        expectTheDemoPicture();
    }
}

void RenderDemo::expectTheDemoPicture() {
    if (pixels)
        stbi_image_free(pixels);
    pixels = nullptr;
    const auto file = scratchPng("render_demo");
    std::filesystem::remove(file);
    ASSERT_EQ(window->run(5, file), 0);
    int channels = 0;
    pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << file;
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 720);

    // Not blank: the picture holds many different colours.
    std::set<int> colours;
    for (int y = 0; y < height; y += 7) {
        for (int x = 0; x < width; x += 7) {
            const Pixel p = at(x, y);
            colours.insert((p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16));
        }
    }
    EXPECT_GT(colours.size(), 60u);

    // The ground's layers each show where they lie on top: the road and the dig area over the
    // grass, although the grass is drawn after them and meets them at nearly one depth.
    const Pixel road = at(200, 600), dirt = at(420, 300), grass = at(900, 600);
    EXPECT_TRUE(std::abs(road.r - road.b) < 25 && road.g < 120) << road.r << "," << road.g;
    EXPECT_TRUE(dirt.r > dirt.g + 20 && dirt.g > dirt.b) << dirt.r << "," << dirt.g;
    EXPECT_GT(grass.g, grass.r + 40);

    // The day sky is blue above the horizon.
    const Pixel sky = at(1150, 30);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(sky.b, 150);

    // The "Go" button: 260 x 110, 40 px in from the bottom-right corner, green (#4CC448).
    EXPECT_TRUE(near(at(1000, 590), {76, 196, 72})) << at(1000, 590).r << "," << at(1000, 590).g;
    // Its white label sits in its middle; the darker lip just below it.
    EXPECT_TRUE(near(at(1110, 683), {47, 121, 45}, 30));
    // The bar: 360 x 44 at (40, 40), filled 60% with yellow; the rest is navy.
    EXPECT_TRUE(near(at(100, 62), {255, 198, 41}));
    EXPECT_TRUE(near(at(330, 62), {22, 38, 66}));
    // The objective panel, centred at the top, with yellow text in it.
    EXPECT_TRUE(near(at(400, 40), {22, 38, 66}, 30));
}

TEST_F(RenderDemo, LayoutFollowsTheWindowSizeAndDrawsTheWorld) {
    window->run(1);
    const Renderer& renderer = window->renderer();
    EXPECT_GT(renderer.stats().triangles, 1000u);
    const SceneObject* bar = engine.scenes().find("Canvas/Progress/Fill");
    ASSERT_NE(bar, nullptr);
    const UiRect* rect = renderer.uiLayout().rectOf(*bar);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(*rect, (UiRect{46, 46, 348, 32}));
}

TEST_F(RenderDemo, SkiesSwitchAtRunTime) {
    // Read before the picture is shown: what a swapped buffer holds is up to the driver.
    auto topOfSky = [&] {
        window->step();
        const auto rows = window->renderer().readPixels();
        const unsigned char* p = &rows[(20 * 1280 + 1150) * 4];
        return Pixel{p[0], p[1], p[2]};
    };
    const Pixel day = topOfSky();
    RenderSettings::current().skybox = engine.assets().load<Material>("materials/sky_night");
    const Pixel night = topOfSky();
    RenderSettings::current().skybox = engine.assets().load<Material>("materials/sky_overcast");
    const Pixel overcast = topOfSky();
    EXPECT_LT(night.r + night.g + night.b, (day.r + day.g + day.b) / 3);
    EXPECT_LT(std::abs(overcast.r - overcast.b), std::abs(day.r - day.b));  // grey, not blue
}

TEST_F(RenderDemo, DeveloperOverlayDrawsOverTheGame) {
    window->step();
    const auto without = window->renderer().readPixels();
    window->setDevOverlayVisible(true);
    window->step();
    const auto with = window->renderer().readPixels();
    window->setDevOverlayVisible(false);
    // The overlay's window sits in the top-left corner.
    int changed = 0;
    for (int y = 20; y < 200; y += 4) {
        for (int x = 20; x < 300; x += 4) {
            const std::size_t i = (static_cast<std::size_t>(y) * 1280 + x) * 4;
            if (std::abs(with[i] - without[i]) + std::abs(with[i + 1] - without[i + 1]) > 30)
                ++changed;
        }
    }
    EXPECT_GT(changed, 500);
}

// A scenario drives Engine::runFrame itself; the window only draws and saves the last frame.
TEST_F(RenderDemo, AFrameLoopOutsideTheWindowCanStillBeSaved) {
    for (int i = 0; i < 4; ++i)
        engine.runFrame(1.0 / 60);
    const auto file = scratchPng("scenario_last_frame");
    std::filesystem::remove(file);
    ASSERT_TRUE(window->saveScreenshot(file));
    int channels = 0;
    pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_TRUE(near(at(1000, 590), {76, 196, 72}));
}
