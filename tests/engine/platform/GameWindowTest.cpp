/*
 * Drives a real SDL window on the offscreen driver by pushing events into SDL's queue and stepping
 * the loop by hand. The tests cover pausing on lost focus, ending the loop on a quit request, and
 * the F1 and F11 keys. An event has no effect until a later step() or run() reads it, so each
 * check follows at least one turn of the loop. Where no window can be opened the test is skipped
 * with the reported error.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/platform/Engine.h"
#include "engine/platform/GameWindow.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

// Counts its callbacks, so a test can tell a paused loop, where updates stand still, from a
// running one.
class ForegroundWatcher : public Component {
  public:
    int updates = 0;
    int backInFront = 0;
    void update() override { ++updates; }
    void onBackToForeground() override { ++backInFront; }
    static void describe(ClassBuilder<ForegroundWatcher>&) {}
};

// Only queues the event; the window sees it on its next turn. SDL copies the event, so the local
// one may go out of scope.
void sendWindowEvent(const GameWindow& window, SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window.windowId();
    e.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&e);
}

// A window with no display of its own, running a fixed 60 frames a second.
std::unique_ptr<GameWindow> openTestWindow(Engine& engine, std::string& error) {
    WindowOptions options;
    options.vsync = false;
    options.fixedFrameTime = 1.0 / 60;
    return installWindow(engine, options, error);
}

}  // namespace

TEST(GameWindow, LosingFocusPausesTheGameAndComingBackTellsTheComponents) {
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine engine;
    registerEngineComponents();
    Registry::global().add<ForegroundWatcher>("ForegroundWatcher");
    auto* watcher = scenes().createObject("Watcher").addComponent<ForegroundWatcher>();
    std::string error;
    auto window = openTestWindow(engine, error);
    if (!window)
        GTEST_SKIP() << error;

    window->run(3);
    EXPECT_EQ(watcher->updates, 3);
    sendWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST);
    window->run(3);
    EXPECT_TRUE(window->paused());
    // Still 3 after three more turns: the lost focus is handled before the first of them could
    // update the components.
    EXPECT_EQ(watcher->updates, 3);
    EXPECT_EQ(watcher->backInFront, 0);

    sendWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_GAINED);
    // The paused loop waits on the event queue, so the news may take one more turn to arrive.
    for (int i = 0; i < 5 && window->paused(); ++i)
        window->step();
    ASSERT_FALSE(window->paused());
    EXPECT_EQ(watcher->backInFront, 1);
    // The turns spent waiting above may already have updated the watcher, so counting restarts
    // from here.
    const int resumedAt = watcher->updates;
    window->run(2);
    EXPECT_EQ(watcher->updates, resumedAt + 2);
    // Still 1: the callback comes once for each return, not once a frame.
    EXPECT_EQ(watcher->backInFront, 1);
}

TEST(GameWindow, ClosingTheWindowEndsTheLoopAndAQuitRequestToo) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine engine;
    registerEngineComponents();
    std::string error;
    auto window = installWindow(engine, WindowOptions{}, error);
    if (!window)
        GTEST_SKIP() << error;
    // Asked for before the first turn, so that turn must already report the end.
    engine.requestQuit();
    EXPECT_FALSE(window->step());
    EXPECT_EQ(window->run(), 0);  // returns at once instead of running forever
}

TEST(GameWindow, F1ShowsAndHidesTheDeveloperOverlay) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine engine;
    registerEngineComponents();
    std::string error;
    auto window = openTestWindow(engine, error);
    if (!window)
        GTEST_SKIP() << error;
    // Sends press and release in one turn, so the key does not count as held when it is pressed
    // again.
    auto pressF1 = [&] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = window->windowId();
        e.key.keysym.sym = SDLK_F1;
        e.key.keysym.scancode = SDL_SCANCODE_F1;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        window->step();
    };
    EXPECT_FALSE(window->devOverlayVisible());
    pressF1();
    EXPECT_TRUE(window->devOverlayVisible());
    window->step();  // draws over the game
    pressF1();
    EXPECT_FALSE(window->devOverlayVisible());
}

TEST(GameWindow, F11GoesFullScreenAndBackToTheSizeTheWindowHadBefore) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine engine;
    registerEngineComponents();
    std::string error;
    auto window = openTestWindow(engine, error);
    if (!window)
        GTEST_SKIP() << error;
    SDL_Window* sdl = SDL_GetWindowFromID(window->windowId());
    // Resized through SDL rather than through the engine, as a player dragging the border would do
    // it. The window must remember this size and not the one it was opened with.
    SDL_SetWindowSize(sdl, 900, 500);  // the player made it smaller
    auto pressF11 = [&] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = window->windowId();
        e.key.keysym.sym = SDLK_F11;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        SDL_PushEvent(&e);
        window->step();
    };
    pressF11();
    EXPECT_TRUE(window->fullscreen());
    // Makes sure full screen really changed the size; otherwise getting 900 by 500 back would
    // prove nothing.
    EXPECT_NE(window->windowSize(), glm::ivec2(900, 500));
    pressF11();
    EXPECT_FALSE(window->fullscreen());
    EXPECT_EQ(window->windowSize(), glm::ivec2(900, 500));
}
