#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Engine.h"
#include "engine/render/RenderScaleChooser.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class DevOverlay;
class Renderer;
class UiSystem;

struct WindowOptions {
    int width = 1280;  // landscape 16:9
    int height = 720;
    std::string title = "Animal Park Builder";
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    // Frames a second at most: 30 saves battery, 60 is smooth, 0 leaves it to vsync.
    int frameCap = 60;
    // A fixed frame length (seconds) instead of the measured one: screenshots and tests come out
    // the same on every machine. 0 measures real time.
    double fixedFrameTime = 0.0;
};

// The game's window: an SDL2 window with an OpenGL context, the renderer and the screen UI. It
// drives the same Engine::runFrame as the headless player; the only differences are where the
// frame's length comes from (the clock, or a fixed step) and that the render step draws.
//
// Per frame: SDL events (keys, mouse, fingers, focus) are read first and handed to Input and the
// UiSystem, which apply them at the input step of the frame; then Engine::runFrame runs the
// frame in the order of docs/frame-order.md, the renderer drawing in its last step; then the
// picture is shown and the loop waits out the frame cap.
class GameWindow {
  public:
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window and registers the renderer and the UI with the engine. Null with a
    // message when no window or no GL 3.3 context can be had.
    static std::unique_ptr<GameWindow> open(Engine& engine, const WindowOptions& options,
                                            std::string& error);

    // One frame: events, Engine::runFrame, present. False once the player closed the window or
    // the game asked to quit.
    bool step();
    // One frame of a given length, drawn and shown at once (a scenario played in the window):
    // events, Engine::runFrame, present, and the frame cap when there is one.
    bool playFrame(double frameSeconds);
    // Off: frames run but nothing is drawn or shown (a benchmark on its way to a view).
    void setDrawing(bool drawing);
    bool drawing() const { return drawing_; }
    // Frames until quit (or `frames` frames when positive). With a screenshot path the last frame
    // is saved there before it is shown. Returns the process exit code.
    int run(long frames = 0, const std::optional<std::filesystem::path>& screenshot = {});

    bool saveScreenshot(const std::filesystem::path& file);
    void setFrameCap(int framesPerSecond) { options_.frameCap = framesPerSecond; }
    // F11: full screen and back to the window's size and place before it.
    void toggleFullscreen();
    bool fullscreen() const;
    // In window points (the drawable may have more pixels on a high-density screen).
    glm::ivec2 windowSize() const;
    bool paused() const { return paused_; }
    // The developer overlay (F1, in every build) over the game's own screens.
    void setDevOverlayVisible(bool visible);
    bool devOverlayVisible() const { return overlayVisible_; }

    Renderer& renderer() { return *renderer_; }
    UiSystem& ui() { return *ui_; }
    glm::ivec2 drawableSize() const;
    // SDL's id of the window, for events addressed to it.
    std::uint32_t windowId() const;

  private:
    GameWindow(Engine& engine, const WindowOptions& options);
    void pumpEvents();
    void handle(const SDL_Event& e);
    void onFocus(bool gained);
    bool runOneFrame(double frameSeconds);
    void trackMouse(int x, int y, bool down);
    bool overlayTakesMouse() const;
    void present();
    void swap();
    float renderScale();
    int frameCap() const;
    void waitOutFrameCap();
    void resize();
    double frameLength();

    Engine& engine_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<DevOverlay> overlay_;
    bool overlayVisible_ = false;
    double lastFrameSeconds_ = 0.0;
    glm::vec2 mouse_{-1.f};
    bool mouseDown_ = false;
    std::uint64_t lastTicks_ = 0;
    // When the next frame is due under the cap; kept across frames so short sleeps and long
    // ones even out and 60 a second means 60.0, not the 58 that whole milliseconds give.
    std::uint64_t nextFrameDue_ = 0;
    std::uint64_t frameStart_ = 0;
    RenderScaleChooser scaleChooser_;
    int chosenForPercent_ = -1;  // the setting the chooser's state belongs to
    bool closed_ = false;
    bool paused_ = false;
    bool drawnSincePresent_ = false;
    bool drawing_ = true;
    struct Placement {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;  // where the window was before it went full screen
};

// What the app calls to get a window: opens it, installs the renderer and the screen UI into the
// engine, and returns the window whose run() is the main loop.
std::unique_ptr<GameWindow> installWindow(Engine& engine, const WindowOptions& options,
                                          std::string& error);

}  // namespace engine
