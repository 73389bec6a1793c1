// parkbuilder_views: frame rate of the game's views in a real window. Each view is a line of
// bench/views.json: a scenario that plays the game to the view, the step of that scenario where
// the view begins, and how many frames to measure from there. The frames before the view run
// without drawing (as fast as the headless player), then the view is drawn and shown frame by
// frame, each frame's wall time measured. Every view runs in a process of its own, so one view's
// textures and memory never count for the next.
//
//   parkbuilder_views [--views FILE] [--only TEXT] [--render-scale 100|75|50|auto] [--frames N]
//                     [--warm-up N] [--screenshots DIR] [--list]
//   parkbuilder_views --cap-check 60|30   (frames a second that the window's frame cap shows)
//
// Prints a table: view, median fps, 1 % low (the fps of the slowest 1 % of frames), draw calls
// and triangles of a frame, the 3D scale drawn at and the process's peak memory. Under the
// offscreen video driver every frame ends with glFinish: an offscreen swap does not wait for the
// picture, so without it the frames would only be queued.
//
// Beside the wall clock it counts the CPU time of each frame (ThreadCpu): the game's thread and
// the rasteriser's workers apart. A frame of the game's thread plus half its workers' time is
// what it would take on two cores of its own (the workers share out the pixels; the game's
// thread waits for them at the end of the frame), which a busy machine cannot make slower: the
// "2-core fps" columns. The game's thread's share ("main ms") says whether pixels or our own
// code cost the time.

#include <GL/gl.h>
#include <fmt/format.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "bench/PeakMemory.h"
#include "bench/views/ThreadCpu.h"
#include "engine/core/Log.h"
#include "engine/io/JsonFile.h"
#include "engine/platform/Engine.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/Renderer.h"
#include "engine/testing/ScenarioRunner.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Frames drawn at the start of a view before the count begins: textures and meshes go up to
// the GPU on their first draw, which a player sees once, not every frame.
constexpr int kWarmUpFrames = 20;

struct Options {
    fs::path viewsFile = fs::path(PARKBUILDER_SOURCE_DIR) / "bench" / "views.json";
    std::string only;
    std::string renderScale = "100";
    int frames = 0;  // 0: each view's own count
    int warmUp = kWarmUpFrames;
    int one = -1;          // the child process: the index of the one view to measure
    bool list = false;     // print each view's index and name, measure nothing
    int capCheck = 0;      // frames a second: how many a capped window really shows, then stop
    fs::path screenshots;  // a PNG of each view's last frame goes here when given
};

struct View {
    std::string name;
    fs::path scenario;
    std::size_t fromStep = 0;
    Json fromStepSays;  // when set, the view starts at the first step that says this
    int frames = 300;
    Json prefs;
};

// "fromStep" is a step's index in the scenario's own list, or what the step says (its first kind
// and value, such as {"drive": "Levels/Level 1/Dumper Task/Tipping Bay"}), so a view stays put
// when the playthrough gains or loses steps before it; a step of an included file counts too.
bool findFromStep(const Json& v, View& view, std::string& error) {
    const Json from = v.value("fromStep", Json(0));
    if (from.is_number_integer()) {
        view.fromStep = from.get<std::size_t>();
        return true;
    }
    if (!from.is_object() || from.empty()) {
        error =
            "view \"" + view.name + "\": \"fromStep\" is an index or a step, not " + from.dump();
        return false;
    }
    view.fromStepSays = from;
    return true;
}

bool stepSays(const Json& step, const Json& says) {
    for (auto it = says.begin(); it != says.end(); ++it) {
        if (!step.contains(it.key()) || step[it.key()] != it.value())
            return false;
    }
    return true;
}

std::optional<std::vector<View>> readViews(const fs::path& file, std::string& error) {
    auto doc = engine::readJsonFile(file, error);
    if (!doc)
        return std::nullopt;
    if (!doc->contains("views") || !(*doc)["views"].is_array()) {
        error = file.string() + ": needs a \"views\" list";
        return std::nullopt;
    }
    std::vector<View> views;
    for (const Json& v : (*doc)["views"]) {
        if (!v.is_object() || !v.contains("view") || !v.contains("scenario")) {
            error = file.string() + ": every view needs \"view\" and \"scenario\": " + v.dump();
            return std::nullopt;
        }
        View view;
        view.name = v["view"].get<std::string>();
        view.scenario = fs::path(PARKBUILDER_SOURCE_DIR) / v["scenario"].get<std::string>();
        if (!findFromStep(v, view, error)) {
            error = file.string() + ": " + error;
            return std::nullopt;
        }
        view.frames = v.value("frames", 300);
        view.prefs = v.value("prefs", Json::object());
        views.push_back(std::move(view));
    }
    return views;
}

std::optional<Options> parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--views" && hasValue) {
            o.viewsFile = argv[++i];
        } else if (arg == "--only" && hasValue) {
            o.only = argv[++i];
        } else if (arg == "--render-scale" && hasValue) {
            o.renderScale = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            o.frames = std::atoi(argv[++i]);
        } else if (arg == "--warm-up" && hasValue) {
            o.warmUp = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--screenshots" && hasValue) {
            o.screenshots = argv[++i];
        } else if (arg == "--cap-check" && hasValue) {
            o.capCheck = std::atoi(argv[++i]);
        } else if (arg == "--list") {
            o.list = true;
        } else if (arg == "--one" && hasValue) {
            o.one = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: parkbuilder_views [--views FILE] [--only TEXT] "
                         "[--render-scale 100|75|50|auto] [--frames N] [--warm-up N] "
                         "[--screenshots DIR]\n");
            return std::nullopt;
        }
    }
    return o;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[at];
}

// What the child measured, as one line of JSON on its standard output.
struct Measured {
    std::vector<double> frameSeconds;
    std::vector<double> twoCoreSeconds;  // CPU time: the game's thread + half of the workers'
    double mainSeconds = 0, workerSeconds = 0;
    double drawCalls = 0, triangles = 0;
    std::string failure;
};

std::optional<app::CommandLine> scenarioCommandLine(const View& view, const Options& o) {
    std::vector<std::string> args = {"parkbuilder", "--scenario", view.scenario.string(),
                                     "--render-scale", o.renderScale};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    int exitCode = 0;
    return app::parseCommandLine(static_cast<int>(argv.size()), argv.data(), exitCode);
}

Measured measureView(const View& view, const Options& o, float& drawnScale) {
    Measured m;
    const auto cmd = scenarioCommandLine(view, o);
    if (!cmd) {
        m.failure = "the player refuses " + view.scenario.string();
        return m;
    }
    engine::Log::setEcho(false);
    engine::Engine engine(engine::Engine::Options{cmd->assetDir});
    if (!app::setUpGame(engine, *cmd, true, m.failure))
        return m;
    std::string error;
    if (!view.prefs.empty() && !engine::ScenarioRunner::applyPrefs(view.prefs, error)) {
        m.failure = error;
        return m;
    }
    engine::WindowOptions options;
    options.frameCap = 0;
    options.vsync = false;
    options.fixedFrameTime = cmd->frameTime;
    auto window = engine::GameWindow::open(engine, options, error);
    if (!window) {
        m.failure = "no window: " + error;
        return m;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    const int frames = o.frames > 0 ? o.frames : view.frames;
    int drawn = 0;
    bench::ThreadCpu cpu;
    window->setDrawing(view.fromStepSays.is_null() && view.fromStep == 0);
    auto frame = [&](double seconds) {
        const auto start = std::chrono::steady_clock::now();
        window->playFrame(seconds);
        if (!window->drawing())
            return;
        if (offscreen)
            glFinish();
        const double spent =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (++drawn <= o.warmUp) {
            cpu.start();
            if (drawn == o.warmUp)
                CALLGRIND_START_INSTRUMENTATION;
            return;
        }
        const bench::ThreadCpu::Split ran = cpu.since();
        m.frameSeconds.push_back(spent);
        m.twoCoreSeconds.push_back(ran.mainSeconds + ran.othersSeconds / 2.0);
        m.mainSeconds += ran.mainSeconds;
        m.workerSeconds += ran.othersSeconds;
        m.drawCalls += window->renderer().stats().drawCalls;
        m.triangles += static_cast<double>(window->renderer().stats().triangles);
        if (static_cast<int>(m.frameSeconds.size()) >= frames) {
            CALLGRIND_STOP_INSTRUMENTATION;
            engine.requestQuit();
        }  // the view is measured: the rest of the scenario can go
    };
    engine::ScenarioRunner::Options runOptions;
    runOptions.frameTime = cmd->frameTime;
    runOptions.runFrame = frame;
    runOptions.beforeStep = [&](std::size_t step) {
        if (view.fromStepSays.is_null() && step == view.fromStep)
            window->setDrawing(true);
    };
    runOptions.beforeAnyStep = [&](const Json& step) {
        if (!view.fromStepSays.is_null() && stepSays(step, view.fromStepSays))
            window->setDrawing(true);
    };
    engine::ScenarioRunner runner(engine, runOptions);
    const int result = runner.run(view.scenario);
    if (!window->drawing()) {
        const std::string from = view.fromStepSays.is_null() ? std::to_string(view.fromStep + 1)
                                                             : view.fromStepSays.dump();
        m.failure = "the scenario ended before step " + from + ": " +
                    (result ? runner.failure() : "too few steps");
        return m;
    }
    // A short scenario: the view stays on screen for the rest of the count.
    while (static_cast<int>(m.frameSeconds.size()) < frames && !engine.quitRequested())
        frame(cmd->frameTime);
    drawnScale = window->renderer().renderScale();
    if (!o.screenshots.empty()) {
        std::string file = view.name;
        std::replace(file.begin(), file.end(), ' ', '_');
        window->saveScreenshot(o.screenshots / (file + ".png"));
    }
    return m;
}

// The frame cap at work: an empty scene in a window whose frames cost next to nothing, run by
// the game's own loop, so every frame waits for the cap. Prints the frames a second shown.
int checkFrameCap(int framesPerSecond) {
    char program[] = "parkbuilder";
    char* argv[] = {program};
    int exitCode = 0;
    const auto cmd = app::parseCommandLine(1, argv, exitCode);
    if (!cmd)
        return 2;
    engine::Log::setEcho(false);
    engine::Engine engine(engine::Engine::Options{cmd->assetDir});
    std::string error;
    if (!app::setUpGame(engine, *cmd, true, error))
        return 2;
    engine.scenes().addSearchFolder(fs::path(PARKBUILDER_SOURCE_DIR) / "bench" / "views");
    if (!engine.scenes().loadSceneNow("empty_scene"))
        return 2;
    engine::WindowOptions options;
    options.frameCap = framesPerSecond;
    options.vsync = false;
    auto window = engine::GameWindow::open(engine, options, error);
    if (!window) {
        std::fprintf(stderr, "parkbuilder_views: no window: %s\n", error.c_str());
        return 2;
    }
    constexpr int kSettle = 60, kCounted = 600;
    window->run(kSettle);
    const auto start = std::chrono::steady_clock::now();
    window->run(kCounted);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("frame cap %d: %d frames in %.3f s, %.2f a second\n", framesPerSecond, kCounted,
                seconds, kCounted / seconds);
    return 0;
}

int runOne(const std::vector<View>& views, const Options& o) {
    if (o.one < 0 || o.one >= static_cast<int>(views.size()))
        return 2;
    float scale = 1.f;
    const Measured m = measureView(views[static_cast<std::size_t>(o.one)], o, scale);
    Json line;
    if (!m.failure.empty()) {
        line["failure"] = m.failure;
    } else {
        const double n = static_cast<double>(m.frameSeconds.size());
        line["medianFps"] = 1.0 / percentile(m.frameSeconds, 0.5);
        line["lowFps"] = 1.0 / percentile(m.frameSeconds, 0.99);
        line["twoCoreFps"] = 1.0 / percentile(m.twoCoreSeconds, 0.5);
        line["twoCoreLowFps"] = 1.0 / percentile(m.twoCoreSeconds, 0.99);
        line["mainMs"] = m.mainSeconds * 1000.0 / n;
        line["workerMs"] = m.workerSeconds * 1000.0 / n;
        line["drawCalls"] = m.drawCalls / n;
        line["triangles"] = m.triangles / n;
        line["scale"] = scale;
    }
    line["peakMiB"] = bench::peakResidentMiB();
    std::printf("VIEW %s\n", line.dump().c_str());
    std::fflush(stdout);
    std::_Exit(0);  // the measurement is out; tearing down the scenes adds nothing to it
}

// Runs this program again for one view and reads back its line.
Json runChild(const char* self, int index, const Options& o) {
    std::string command = fmt::format("'{}' --one {} --views '{}' --render-scale {}", self, index,
                                      o.viewsFile.string(), o.renderScale);
    if (o.frames > 0)
        command += fmt::format(" --frames {}", o.frames);
    command += fmt::format(" --warm-up {}", o.warmUp);
    if (!o.screenshots.empty())
        command += fmt::format(" --screenshots '{}'", o.screenshots.string());
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return Json{{"failure", "could not start " + command}};
    char buffer[4096];
    Json result = Json{{"failure", "no measurement (did the window open?)"}};
    while (std::fgets(buffer, sizeof(buffer), pipe)) {
        if (std::strncmp(buffer, "VIEW ", 5) == 0)
            result = Json::parse(buffer + 5, nullptr, false);
    }
    pclose(pipe);
    return result;
}

int runAll(const char* self, const std::vector<View>& views, const Options& o) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    std::printf("%s, render scale %s\n",
                driver && std::strcmp(driver, "offscreen") == 0 ? "offscreen, glFinish per frame"
                                                                : "window",
                o.renderScale.c_str());
    std::printf(
        "| %-28s | %10s | %8s | %10s | %9s | %7s | %9s | %9s | %10s | %9s | %5s | %8s "
        "|\n",
        "view", "median fps", "1 % low", "2-core fps", "2-core 1%", "main ms", "worker ms",
        "CPU ms", "draw calls", "triangles", "scale", "peak MiB");
    std::printf(
        "|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n", std::string(30, '-').c_str(),
        std::string(12, '-').c_str(), std::string(10, '-').c_str(), std::string(12, '-').c_str(),
        std::string(11, '-').c_str(), std::string(9, '-').c_str(), std::string(11, '-').c_str(),
        std::string(11, '-').c_str(), std::string(12, '-').c_str(), std::string(11, '-').c_str(),
        std::string(7, '-').c_str(), std::string(10, '-').c_str());
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (!o.only.empty() && views[i].name.find(o.only) == std::string::npos)
            continue;
        const Json r = runChild(self, static_cast<int>(i), o);
        if (r.is_discarded() || r.contains("failure")) {
            std::printf(
                "| %-28s | %s\n", views[i].name.c_str(),
                r.is_discarded() ? "unreadable result" : r["failure"].get<std::string>().c_str());
            continue;
        }
        const double mainMs = r["mainMs"].get<double>(), workerMs = r["workerMs"].get<double>();
        std::printf(
            "| %-28s | %10.1f | %8.1f | %10.1f | %9.1f | %7.1f | %9.1f | %9.1f | %10.0f | "
            "%9.0f | %4.0f%% | %8.0f |\n",
            views[i].name.c_str(), r["medianFps"].get<double>(), r["lowFps"].get<double>(),
            r["twoCoreFps"].get<double>(), r["twoCoreLowFps"].get<double>(), mainMs, workerMs,
            mainMs + workerMs, r["drawCalls"].get<double>(), r["triangles"].get<double>(),
            r["scale"].get<double>() * 100.0, r["peakMiB"].get<double>());
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parseOptions(argc, argv);
    if (!options)
        return 2;
    std::string error;
    const auto views = readViews(options->viewsFile, error);
    if (!views) {
        std::fprintf(stderr, "parkbuilder_views: %s\n", error.c_str());
        return 2;
    }
    if (options->capCheck > 0)
        return checkFrameCap(options->capCheck);
    if (options->list) {
        for (std::size_t i = 0; i < views->size(); ++i) {
            if (options->only.empty() || (*views)[i].name.find(options->only) != std::string::npos)
                std::printf("%zu\t%s\n", i, (*views)[i].name.c_str());
        }
        return 0;
    }
    if (options->one >= 0)
        return runOne(*views, *options);
    // The path of this very program: a shell started by popen has a /proc/self of its own.
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return runAll(ec ? argv[0] : self.c_str(), *views, *options);
}
