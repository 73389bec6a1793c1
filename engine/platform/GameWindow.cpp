#include "engine/platform/GameWindow.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputDevices.h"
#include "engine/platform/DevOverlay.h"
#include "engine/render/DisplaySettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Left, right, middle as the game numbers them.
int mouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

GameWindow::GameWindow(Engine& engine, const WindowOptions& options)
    : engine_(engine), options_(options) {}

GameWindow::~GameWindow() {
    if (renderer_)
        engine_.removeSystem(renderer_.get());
    if (ui_)
        engine_.removeSystem(ui_.get());
    if (context_)
        SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();  // its GL objects go while the context is still there
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
    // The video subsystem stays up for the rest of the process: quitting it unloads the GL
    // driver, and a later window in the same run (tests) would load it afresh.
}

std::unique_ptr<GameWindow> GameWindow::open(Engine& engine, const WindowOptions& options,
                                             std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    // Hold the GL library for the whole run: SDL unloads it with the last GL window otherwise,
    // and a later window (the next test, a fullscreen switch) would load the driver afresh.
    static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)glLoaded;
    std::unique_ptr<GameWindow> w(new GameWindow(engine, options));
    w->windowed_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height};
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->window_) {
        error = std::string("the window could not be opened: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    w->renderer_ = std::make_unique<Renderer>(engine);
    if (!w->renderer_->init(error))
        return nullptr;
    w->ui_ = std::make_unique<UiSystem>(engine);
    w->resize();
    engine.addSystem(w->ui_.get());
    engine.addSystem(w->renderer_.get());
    w->lastTicks_ = SDL_GetPerformanceCounter();
    return w;
}

glm::ivec2 GameWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

std::uint32_t GameWindow::windowId() const {
    return SDL_GetWindowID(window_);
}

void GameWindow::resize() {
    const glm::ivec2 size = drawableSize();
    renderer_->setViewport(size.x, size.y);
    ui_->setScreenSize(glm::vec2(size));
}

bool GameWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
}

glm::ivec2 GameWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

// Back from full screen the window takes the size and place it had before, which not every
// window manager restores by itself; a game started in full screen comes back at its set size.
void GameWindow::toggleFullscreen() {
    if (!fullscreen()) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        const glm::ivec2 size = windowSize();
        windowed_.w = size.x;
        windowed_.h = size.y;
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    resize();
}

void GameWindow::onFocus(bool gained) {
    if (!gained) {
        // A phone's app switch: the game stops, fingers are lifted, and nothing runs meanwhile.
        paused_ = true;
        ui_->cancelAll();
        return;
    }
    if (!paused_)
        return;
    paused_ = false;
    lastTicks_ = SDL_GetPerformanceCounter();  // the time away is not a frame
    engine_.notifyBackToForeground();
}

void GameWindow::setDevOverlayVisible(bool visible) {
    overlayVisible_ = visible;
    if (visible && !overlay_)
        overlay_ = std::make_unique<DevOverlay>(window_, context_);
}

// The overlay reads the mouse in window points, as SDL reports it.
void GameWindow::trackMouse(int x, int y, bool down) {
    mouse_ = glm::vec2(static_cast<float>(x), static_cast<float>(y));
    mouseDown_ = down;
}

// A click on the overlay's own window is not a touch on the game's screen below it.
bool GameWindow::overlayTakesMouse() const {
    return overlayVisible_ && overlay_ && overlay_->wantsPointer();
}

void GameWindow::handle(const SDL_Event& e) {
    if (overlay_)
        overlay_->processEvent(e);
    // Keys, game controllers and the tilt sensor become the driving and machine axes; the back
    // key is one of their actions. Without them (a bare window) Escape is still back.
    auto* devices = engine_.service<InputDevices>();
    if (devices)
        devices->handle(e);
    // Mouse positions are in window points; the UI works in drawable pixels.
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    const glm::vec2 pixels(drawableSize());
    const glm::vec2 toPixels = pixels / glm::vec2(std::max(winW, 1), std::max(winH, 1));
    switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                resize();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                onFocus(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                onFocus(true);
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
                toggleFullscreen();
            if (e.key.keysym.sym == SDLK_F1 && !e.key.repeat)
                setDevOverlayVisible(!overlayVisible_);
            if (!devices && e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat)
                engine_.input().pressBack();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID)
                break;
            engine_.input().clickMouse(mouseButtonIndex(e.button.button),
                                       {glm::vec2(e.button.x, e.button.y) * toPixels, pixels});
            if (e.button.button != SDL_BUTTON_LEFT)
                break;
            trackMouse(e.button.x, e.button.y, true);
            if (!overlayTakesMouse())
                ui_->pointerDown(UiSystem::kMouse, glm::vec2(e.button.x, e.button.y) * toPixels);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                break;
            trackMouse(e.motion.x, e.motion.y, mouseDown_);
            ui_->pointerMove(UiSystem::kMouse, glm::vec2(e.motion.x, e.motion.y) * toPixels);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                break;
            trackMouse(e.button.x, e.button.y, false);
            ui_->pointerUp(UiSystem::kMouse, glm::vec2(e.button.x, e.button.y) * toPixels);
            break;
        case SDL_FINGERDOWN:
            ui_->pointerDown(static_cast<int>(e.tfinger.fingerId & 0x7fffffff),
                             glm::vec2(e.tfinger.x, e.tfinger.y) * pixels);
            break;
        case SDL_FINGERMOTION:
            ui_->pointerMove(static_cast<int>(e.tfinger.fingerId & 0x7fffffff),
                             glm::vec2(e.tfinger.x, e.tfinger.y) * pixels);
            break;
        case SDL_FINGERUP:
            ui_->pointerUp(static_cast<int>(e.tfinger.fingerId & 0x7fffffff),
                           glm::vec2(e.tfinger.x, e.tfinger.y) * pixels);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            onFocus(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            onFocus(true);
            break;
        default:
            break;
    }
}

void GameWindow::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e);
}

double GameWindow::frameLength() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double measured =
        static_cast<double>(now - lastTicks_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTicks_ = now;
    return options_.fixedFrameTime > 0 ? options_.fixedFrameTime : measured;
}

void GameWindow::present() {
    swap();
    if (frameCap() > 0 && options_.fixedFrameTime <= 0)
        waitOutFrameCap();
}

int GameWindow::frameCap() const {
    return displaySettings(engine_).frameCap(options_.frameCap);
}

void GameWindow::swap() {
    SDL_GL_SwapWindow(window_);
    if (!renderer_->stats().world)
        return;
    // What the frame cost to make and show, without the wait for the cap: the automatic render
    // scale goes by it.
    const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    const int cap = frameCap();
    scaleChooser_.frameDrawn(seconds, cap > 0 ? cap : 60);
}

float GameWindow::renderScale() {
    const int percent = displaySettings(engine_).renderScalePercent();
    if (percent != chosenForPercent_) {
        scaleChooser_.restart();
        chosenForPercent_ = percent;
    }
    if (percent == DisplaySettings::kAutomatic)
        return scaleChooser_.scale();
    return static_cast<float>(percent) / 100.f;
}

void GameWindow::waitOutFrameCap() {
    // Sleep away what is left of the frame's share of a second, saving the battery. The deadline
    // moves on by exactly one frame each time, so the rate holds: a frame that ran a little late
    // (the desktop took the core for a moment) is made up by the next ones, which wait less.
    // After a long stall (a load, a pause) the count starts afresh instead of rushing frames out.
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const auto frame = static_cast<std::uint64_t>(static_cast<double>(frequency) / frameCap());
    std::uint64_t now = SDL_GetPerformanceCounter();
    constexpr std::uint64_t kFramesMadeUp = 4;
    if (nextFrameDue_ == 0 || now > nextFrameDue_ + kFramesMadeUp * frame)
        nextFrameDue_ = now;
    nextFrameDue_ += frame;
    // Whole milliseconds of sleep while more than two are left, then a short spin to the tick.
    while (now + frequency / 500 < nextFrameDue_) {
        SDL_Delay(static_cast<Uint32>((nextFrameDue_ - now) * 1000 / frequency - 1));
        now = SDL_GetPerformanceCounter();
    }
    while (SDL_GetPerformanceCounter() < nextFrameDue_) {
    }
}

bool GameWindow::step() {
    pumpEvents();
    if (closed_ || engine_.quitRequested())
        return false;
    if (paused_) {
        SDL_WaitEventTimeout(nullptr, 100);
        return true;
    }
    return runOneFrame(frameLength());
}

bool GameWindow::runOneFrame(double frameSeconds) {
    SDL_GL_MakeCurrent(window_, context_);
    const std::uint64_t before = SDL_GetPerformanceCounter();
    frameStart_ = before;
    renderer_->setRenderScale(renderScale());
    engine_.runFrame(frameSeconds);
    if (overlayVisible_ && drawing_) {
        overlay_->setPointer(mouse_, mouseDown_);
        overlay_->draw(engine_, *renderer_, lastFrameSeconds_);
    }
    lastFrameSeconds_ = static_cast<double>(SDL_GetPerformanceCounter() - before) /
                        static_cast<double>(SDL_GetPerformanceFrequency());
    drawnSincePresent_ = drawing_;
    return true;
}

bool GameWindow::playFrame(double frameSeconds) {
    // A scenario's frames come one after another with no pause: focus changes of the desktop
    // around the window do not stop it.
    pumpEvents();
    if (closed_) {
        engine_.requestQuit();
        return false;
    }
    frameLength();  // keeps the clock of the next measured frame right
    runOneFrame(frameSeconds);
    if (drawnSincePresent_) {
        swap();
        drawnSincePresent_ = false;
    }
    return true;
}

void GameWindow::setDrawing(bool drawing) {
    drawing_ = drawing;
    renderer_->setEnabled(drawing);
}

int GameWindow::run(long frames, const std::optional<std::filesystem::path>& screenshot) {
    for (long i = 0; frames <= 0 || i < frames; ++i) {
        if (!step())
            break;
        const bool last = frames > 0 && i + 1 == frames;
        if (last && screenshot && !saveScreenshot(*screenshot))
            return 1;
        if (drawnSincePresent_)
            present();
        drawnSincePresent_ = false;
    }
    return 0;
}

bool GameWindow::saveScreenshot(const std::filesystem::path& file) {
    SDL_GL_MakeCurrent(window_, context_);
    if (!drawnSincePresent_)
        renderer_->drawFrame();
    return renderer_->saveScreenshot(file);
}

std::unique_ptr<GameWindow> installWindow(Engine& engine, const WindowOptions& options,
                                          std::string& error) {
    auto window = GameWindow::open(engine, options, error);
    if (!window)
        Log::error("window: " + error);
    return window;
}

}  // namespace engine
