// Frame cost of the demo scene under the software GL of the build machines, and the CPU cost of
// laying out and batching a busy screen.

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/EngineComponents.h"
#include "engine/platform/Engine.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLayout.h"

using namespace engine;

static void BM_DemoSceneFrame1280x720(benchmark::State& state) {
    // The final 0 leaves a driver already set in the environment in place; offscreen is only the
    // default. It has to be set before the window is installed.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine engine;
    registerEngineComponents();
    if (!engine.scenes().loadSceneNow("RenderDemo")) {
        state.SkipWithError("RenderDemo did not load");
        return;
    }
    // Without vsync or a cap the loop isn't held back to a display rate, and the fixed frame time
    // advances the scene by the same step however slowly a frame draws.
    WindowOptions options;
    options.vsync = false;
    options.frameCap = 0;
    options.fixedFrameTime = 1.0 / 60.0;
    std::string error;
    auto window = installWindow(engine, options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    window->run(3);  // textures and meshes uploaded before timing
    for (auto _ : state) {
        window->step();
        glFinish();  // the frame is done, not just queued
    }
    // Read once after the loop, so these are the renderer's latest figures and not an average over
    // the timed frames.
    state.counters["triangles"] = static_cast<double>(window->renderer().stats().triangles);
    state.counters["drawCalls"] = window->renderer().stats().drawCalls;
}
// Wall time is used because software GL may rasterise on worker threads, whose work the main
// thread's CPU time would miss.
BENCHMARK(BM_DemoSceneFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

// A crowded screen: 100 rounded panels, each with a label, laid out and batched.
static void BM_UiLayoutAndDrawList200Elements(benchmark::State& state) {
    Engine engine;
    registerEngineComponents();
    auto& canvasObject = scenes().createObject("Canvas");
    canvasObject.addComponent<Canvas>();
    for (int i = 0; i < 100; ++i) {
        auto& panel = scenes().createObject("Panel", &canvasObject);
        auto* rt = panel.addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        // Ten columns by ten rows: panel 99 lands at x = 40 + 9 * 120 = 1120 and y = 40 + 9 * 64 =
        // 616. The steps exceed the 110 x 56 panel size, leaving gaps of 10 and 8.
        rt->anchoredPosition = {40.f + (i % 10) * 120.f, 40.f + (i / 10) * 64.f};
        rt->sizeDelta = {110, 56};
        auto* image = panel.addComponent<Image>();
        image->cornerRadius = 18;
        image->lip = true;
        auto& text = scenes().createObject("Label", &panel);
        auto* trt = text.addComponent<RectTransform>();
        // Anchors at opposite corners with no size delta stretch the label over its whole panel.
        trt->anchorMin = {0, 0};
        trt->anchorMax = {1, 1};
        trt->sizeDelta = {0, 0};
        text.addComponent<TextLabel>()->text = "Level " + std::to_string(i + 1);
    }
    const Font& font = Font::standard();
    // Both objects outlive the iterations, so any storage they hold on to is reused, as it would
    // be from frame to frame.
    UiLayout layout;
    UiDrawList list;
    for (auto _ : state) {
        // The layout comes first because the draw list is built from it. No frame is run and no
        // window is opened, so only these two steps are timed.
        layout.build(engine.scenes(), {1280, 720});
        list.build(layout, font);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    // The canvas is left out of the count: 1 canvas + 100 panels + 100 labels - 1 = 200.
    state.counters["elements"] = static_cast<double>(layout.elements().size() - 1);
    state.counters["vertices"] = static_cast<double>(list.vertices().size());
}
BENCHMARK(BM_UiLayoutAndDrawList200Elements)->Unit(benchmark::kMicrosecond);
