#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/component/ComponentLifecycle.h"
#include "engine/core/Assets.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/time/TimedCalls.h"

namespace engine {

// A part of the platform that takes its turn in every frame: physics, input, audio, rendering.
// The engine core knows them only through these hooks.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void beginFrame() {}             // before any callback of the frame (input arrives)
    virtual void fixedStep(float /*dt*/) {}  // after the fixed-update callbacks of one step
    virtual void afterFixedSteps() {}        // after the frame's last physics step
    virtual void endFrame() {}               // after destroys and scene switches
    virtual void render() {}                 // last; only where there is a window
};

// One run of the game: its clocks, scenes, routines, timed calls, assets and services. The frame
// order is written down in docs/frame-order.md and runFrame keeps to it.
class Engine {
  public:
    struct Options {
        std::filesystem::path assetDir = PARKBUILDER_ASSET_DIR;
    };

    Engine();
    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run; there is one at a time.
    static Engine& current();
    static bool exists();

    Time& time() { return time_; }
    RoutineScheduler& routines() { return routines_; }
    TimedCalls& timedCalls() { return timedCalls_; }
    SceneManager& scenes() { return scenes_; }
    ComponentLifecycle& lifecycle() { return lifecycle_; }
    Assets& assets() { return assets_; }
    Input& input() { return input_; }

    void addSystem(EngineSystem* system);
    void removeSystem(EngineSystem* system);

    // Services that the platform offers the game (audio, ads, analytics, ...), one per type.
    template <class S>
    void setService(std::shared_ptr<S> service) {
        services_[typeid(S)] = std::move(service);
    }
    template <class S>
    S* service() const {
        auto it = services_.find(typeid(S));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    void runFrame(double unscaledSeconds);

    void requestQuit() { quitRequested_ = true; }
    // The headless monkey starts the game again where a player would.
    void clearQuitRequest() { quitRequested_ = false; }
    bool quitRequested() const { return quitRequested_; }
    // The app came back to the foreground (a phone's app switch; a desktop window's focus).
    void notifyBackToForeground();
    // The app is closing: every component hears it once, then the scenes unload.
    void shutdown();

  private:
    template <class F>
    void forEachLiveComponent(F&& f);

    Time time_;
    ComponentLifecycle lifecycle_;
    RoutineScheduler routines_;
    TimedCalls timedCalls_;
    Assets assets_;
    Input input_;
    SceneManager scenes_;
    std::vector<EngineSystem*> systems_;
    std::map<std::type_index, std::shared_ptr<void>> services_;
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

// Shortcuts for game code.
inline Time& gameTime() {
    return Engine::current().time();
}
inline SceneManager& scenes() {
    return Engine::current().scenes();
}

}  // namespace engine
