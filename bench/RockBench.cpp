#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/io/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/GameComponents.h"
#include "game/machines/Drill.h"

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60;

// A drilling site at its busiest: the rock drill standing by a group of 20 boulders (5 x 4, a
// metre and a half apart) on the ground, all of them against one drill's tool at once, so that
// when the three seconds are up they break one a frame, each leaving a body of broken rock.
struct DrillSite {
    Engine engine;
    game::Drill* drill = nullptr;
    SceneObject* group = nullptr;

    DrillSite() {
        registerEngineComponents();
        game::registerGameComponents();
        installPhysics(engine);
        game::resetGameState();
        SceneObject& ground = scenes().createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        box(ground, {200, 1, 200}, false);
        auto rig = engine.assets().load<Prefab>("prefabs/machines/rock_drill");
        scenes().instantiate(*rig, {0, 1.0f, -8}, glm::quat(1, 0, 0, 0));
        auto boulder = engine.assets().load<Prefab>("prefabs/props/boulder");
        group = &scenes().createObject("Drill Rocks");
        for (int i = 0; i < 20; ++i) {
            const glm::vec3 at((i % 5) * 1.5f - 3.f, 0.5f, (i / 5) * 1.5f);
            scenes().instantiate(*boulder, at, glm::quat(1, 0, 0, 0), group);
        }
        SceneObject& tool = scenes().createObject("Tool");
        tool.transform().setPosition({0, 0.5f, 2.25f});
        tool.addComponent<RigidBody>()->setKinematic(true);
        drill = tool.addComponent<game::Drill>();
        drill->_brokenRockPrefab = engine.assets().load<Prefab>("prefabs/effects/BrokenRock");
        box(tool, {8.f, 1.2f, 6.f}, true);
    }
    ~DrillSite() { game::resetGameState(); }

    static void box(SceneObject& o, glm::vec3 size, bool trigger) {
        auto* c = o.addComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        c->refresh();
    }
    void run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame)
            engine.runFrame(kFrame);
    }
};

// The frames from the first rock broken until the group is gone and its broken rock has landed:
// the cost of a frame while a group breaks, against the frames before it (all 20 shaking).
void BM_BreakingATwentyRockGroup(benchmark::State& state) {
    Log::setEcho(false);
    double breakingSeconds = 0.0, shakingSeconds = 0.0, worstFrame = 0.0;
    long breakingFrames = 0, shakingFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DrillSite site;
        site.run(2.9);  // touching, shaking, counting down
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 6; ++i, ++shakingFrames)
            site.engine.runFrame(kFrame);
        shakingSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
        for (int frame = 0; frame < 1000 && (site.group->childCount() > 0 || frame < 50); ++frame) {
            // Until the group is gone, and on while its broken rock falls and settles.
            start = std::chrono::steady_clock::now();
            site.engine.runFrame(kFrame);
            const double took =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            breakingSeconds += took;
            worstFrame = std::max(worstFrame, took);
            ++breakingFrames;
        }
        state.PauseTiming();
        if (!site.drill->done)
            state.SkipWithError("the group did not break");
        state.ResumeTiming();
    }
    state.counters["ms_per_breaking_frame"] =
        1000.0 * breakingSeconds / std::max(1L, breakingFrames);
    state.counters["ms_per_shaking_frame"] = 1000.0 * shakingSeconds / std::max(1L, shakingFrames);
    state.counters["ms_worst_frame"] = 1000.0 * worstFrame;
    state.counters["frames_breaking"] =
        static_cast<double>(breakingFrames) / std::max<double>(1.0, state.iterations());
}
BENCHMARK(BM_BreakingATwentyRockGroup)->Unit(benchmark::kMillisecond);

}  // namespace
