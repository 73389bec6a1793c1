#pragma once

#include <glm/glm.hpp>

struct SDL_Window;
union SDL_Event;

namespace engine {

class Engine;
class Renderer;

// The developer's overlay (F1): frame time, what the renderer drew, and the scene tree with
// every component's fields. Never part of the game's own screens. The pointer is fed from the
// window's own mouse state, because the back end only reads the mouse of a focused window and
// offscreen and virtual displays never have focus.
class DevOverlay {
  public:
    DevOverlay(SDL_Window* window, void* glContext);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    void processEvent(const SDL_Event& e);
    void setPointer(glm::vec2 position, bool down);
    bool wantsPointer() const;
    void draw(Engine& engine, const Renderer& renderer, double frameSeconds);

  private:
    glm::vec2 pointer_{-1.f};
    bool down_ = false;
};

}  // namespace engine
