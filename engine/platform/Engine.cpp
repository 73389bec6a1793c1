/*
 * Runs the game's frame loop and owns the one current engine that Engine::current() returns.
 * runFrame advances the clock, then takes component callbacks, timed calls, routines, scene
 * changes and systems through a fixed order. Systems are held as plain pointers and called in the
 * order they were added. Shutdown notifies the live components before it unloads the scenes and
 * stops the routines.
 */
#include "engine/platform/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/io/JsonFile.h"
#include "engine/io/Prefab.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options) : assets_(options.assetDir) {
    assert(!g_current && "one engine at a time");
    g_current = this;
    assets_.registerLoader(
        typeid(Prefab), ".json", [](const std::filesystem::path& file, std::string& error) {
            auto json = readJsonFile(file, error);
            if (!json)
                return std::shared_ptr<Asset>();
            return std::shared_ptr<Asset>(std::make_shared<Prefab>(std::move(*json), file));
        });
    scenes_.addSearchFolder(options.assetDir / "scenes");
}

Engine::~Engine() {
    // Runs while g_current is still set, so quit callbacks can reach Engine::current().
    shutdown();
    g_current = nullptr;
}

Engine& Engine::current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::exists() {
    return g_current != nullptr;
}

void Engine::addSystem(EngineSystem* system) {
    systems_.push_back(system);
}

void Engine::removeSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

void Engine::runFrame(double unscaledSeconds) {
    const int fixedSteps = time_.beginFrame(unscaledSeconds);
    Log::setFrame(time_.frameCount());
    input_.beginFrame(time_.frameCount());
    for (auto* s : systems_)
        s->beginFrame();

    lifecycle_.runStarts();

    time_.setInFixedStep(true);
    // A frame may have no fixed steps or several; afterFixedSteps runs once either way. Within a
    // step, the component callbacks come first, so the systems see what they changed.
    for (int i = 0; i < fixedSteps; ++i) {
        lifecycle_.runList(ComponentLifecycle::FixedUpdate);
        for (auto* s : systems_)
            s->fixedStep(time_.fixedDeltaTime());
    }
    time_.setInFixedStep(false);
    for (auto* s : systems_)
        s->afterFixedSteps();

    lifecycle_.runList(ComponentLifecycle::Update);
    timedCalls_.fire(time_.time(), time_.frameCount());
    routines_.resumeFramePhase();
    lifecycle_.runList(ComponentLifecycle::LateUpdate);
    routines_.resumeEndOfFramePhase();

    // Queued destroys are carried out after the frame's callbacks and routines, and before
    // endFrame and render, so systems finish the frame without those objects.
    scenes_.flushDestroyQueue(time_.time());
    scenes_.advanceAsyncLoads();
    scenes_.processPendingLoad();
    for (auto* s : systems_)
        s->endFrame();
    for (auto* s : systems_)
        s->render();
}

template <class F>
void Engine::forEachLiveComponent(F&& f) {
    // Gathers references before calling anything, because a callback may change the scene tree
    // during the walk. A component that is gone by its turn yields null and is skipped; one added
    // meanwhile is not visited.
    std::vector<Ref<Component>> all;
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        for (const auto& c : o.components())
            all.emplace_back(c.get());
        for (std::size_t i = 0; i < o.childCount(); ++i)
            walk(*o.child(i));
    };
    for (Scene* s : scenes_.loadedScenes()) {
        for (std::size_t i = 0; i < s->rootCount(); ++i)
            walk(*s->root(i));
    }
    for (auto& ref : all) {
        if (Component* c = ref.get())
            f(*c);
    }
}

void Engine::notifyBackToForeground() {
    forEachLiveComponent([](Component& c) {
        if (c.isActiveAndEnabled())
            c.onBackToForeground();
    });
}

void Engine::shutdown() {
    if (shutDown_)
        return;
    // Set before the callbacks, so a nested call, or the destructor after an explicit shutdown,
    // does not notify the components twice.
    shutDown_ = true;
    forEachLiveComponent([](Component& c) {
        if (c.isActiveAndEnabled())
            c.onApplicationQuit();
    });
    scenes_.unloadAll();
    routines_.stopEverything();
}

}  // namespace engine
