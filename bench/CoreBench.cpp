#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "engine/reflect/Registry.h"

namespace {

using engine::Engine;

constexpr double kFrame = 1.0 / 60;
constexpr int kObjects = 10'000;

// The smallest per-frame work a component can have.
class Spinner : public engine::Component {
  public:
    void update() override { ++turns; }
    void Ping() { ++pings; }
    int turns = 0;
    int pings = 0;
    static void describe(engine::ClassBuilder<Spinner>& c) { c.method("Ping", &Spinner::Ping); }
};

struct QuietEngine {
    QuietEngine() {
        engine::Log::setEcho(false);
        engine::Registry::global().add<Spinner>("BenchSpinner");
    }
    ~QuietEngine() { engine::Log::setEcho(true); }
    Engine engine;
};

std::vector<Spinner*> spawnSpinners(int count) {
    std::vector<Spinner*> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        out.push_back(engine::scenes().createObject("Spinner").addComponent<Spinner>());
    }
    return out;
}

// One whole frame of a scene with ten thousand objects, each with a trivial update.
void BM_FrameWith10kUpdatingObjects(benchmark::State& state) {
    QuietEngine run;
    spawnSpinners(kObjects);
    run.engine.runFrame(kFrame);  // their starts
    for (auto _ : state)
        run.engine.runFrame(kFrame);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameWith10kUpdatingObjects)->Unit(benchmark::kMicrosecond);

// Ten thousand timed calls by name: scheduling them all, then the frames that fire them. With
// range 0 every call is due in the next frame; with range 1 they spread over a second of frames.
void BM_ScheduleAndFire10kTimedCalls(benchmark::State& state) {
    QuietEngine run;
    const bool spread = state.range(0) != 0;
    auto spinners = spawnSpinners(100);
    run.engine.runFrame(kFrame);
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i) {
            const float delay = spread ? static_cast<float>((i % 60) * kFrame) : 0.f;
            spinners[i % spinners.size()]->invoke("Ping", delay);
        }
        const int frames = spread ? 61 : 1;
        for (int f = 0; f < frames; ++f)
            run.engine.runFrame(kFrame);
    }
    long pings = 0;
    for (auto* s : spinners)
        pings += s->pings;
    if (pings != state.iterations() * kObjects)
        state.SkipWithError("not every call fired");
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ScheduleAndFire10kTimedCalls)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Ten thousand objects destroyed in one frame (a level's props going at once).
void BM_Destroy10kObjectsInOneFrame(benchmark::State& state) {
    QuietEngine run;
    for (auto _ : state) {
        state.PauseTiming();
        auto spinners = spawnSpinners(kObjects);
        run.engine.runFrame(kFrame);
        state.ResumeTiming();
        for (auto* s : spinners)
            engine::scenes().destroy(s->object());
        run.engine.runFrame(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Destroy10kObjectsInOneFrame)->Unit(benchmark::kMillisecond);

// A scene of ten thousand updating objects in a folder of its own, and an empty one to switch to.
class BigSceneFolder {
  public:
    BigSceneFolder() {
        std::random_device random;
        root_ = std::filesystem::temp_directory_path() /
                ("parkbuilder-core-bench-" + std::to_string(::getpid()) + "-" +
                 std::to_string(random()));
        std::filesystem::create_directories(root_ / "scenes");
        std::ofstream big(root_ / "scenes" / "Big.json");
        big << R"({ "objects": [)";
        for (int i = 0; i < kObjects; ++i) {
            big << (i ? "," : "") << R"({ "name": "Prop)" << i
                << R"(", "components": [ { "type": "BenchSpinner" } ] })";
        }
        big << "] }";
        std::ofstream(root_ / "scenes" / "Empty.json") << R"({ "objects": [] })";
    }
    ~BigSceneFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& path() const { return root_; }

  private:
    std::filesystem::path root_;
};

// Loading the scene: reading the file, building and waking every object.
void BM_Load10kObjectScene(benchmark::State& state) {
    BigSceneFolder folder;
    engine::Log::setEcho(false);
    engine::Registry::global().add<Spinner>("BenchSpinner");
    Engine engine(Engine::Options{folder.path()});
    for (auto _ : state) {
        if (!engine::scenes().loadSceneNow("Big"))
            state.SkipWithError("the scene did not load");
        state.PauseTiming();
        engine::scenes().loadSceneNow("Empty");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    engine::Log::setEcho(true);
}
BENCHMARK(BM_Load10kObjectScene)->Unit(benchmark::kMillisecond);

// Leaving the scene: every object is disabled, destroyed and freed. Range 0 leaves before the
// scene's first frame (its objects never started), range 1 after it.
void BM_Unload10kObjectScene(benchmark::State& state) {
    BigSceneFolder folder;
    engine::Log::setEcho(false);
    engine::Registry::global().add<Spinner>("BenchSpinner");
    Engine engine(Engine::Options{folder.path()});
    for (auto _ : state) {
        state.PauseTiming();
        engine::scenes().loadSceneNow("Big");
        if (state.range(0) != 0)
            engine.runFrame(kFrame);
        state.ResumeTiming();
        engine::scenes().loadSceneNow("Empty");
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    engine::Log::setEcho(true);
}
BENCHMARK(BM_Unload10kObjectScene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
