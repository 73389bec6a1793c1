#pragma once

#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/Engine.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Button;
class HoldButton;
class Slider;
class DragHandler;

// Fingers and the mouse on the game's screens. The window hands over pointer events as they come;
// they take effect at the start of the next frame (the input step), where they are hit-tested
// against that frame's layout. A button clicks when the finger lifts over it; a pad holds its
// axis while a finger stays on it; several fingers work at once (steer and accelerate).
class UiSystem : public EngineSystem {
  public:
    static constexpr const char* kInputSource = "ui";
    static constexpr int kMouse = -1;

    explicit UiSystem(Engine& engine) : engine_(engine) {}

    void setScreenSize(glm::vec2 size) { screen_ = size; }
    glm::vec2 screenSize() const { return screen_; }

    void pointerDown(int id, glm::vec2 position);
    void pointerMove(int id, glm::vec2 position);
    void pointerUp(int id, glm::vec2 position);
    // Every finger lifted without clicking (the window lost focus).
    void cancelAll();

    void beginFrame() override;
    const UiLayout& layout() const { return layout_; }

  private:
    enum class Kind { Down, Move, Up, Cancel };
    struct Event {
        Kind kind;
        int id;
        glm::vec2 position;
    };
    struct Finger {
        Ref<Button> button;
        Ref<HoldButton> hold;
        Ref<Slider> slider;
        Ref<Component> dragOwner;
        DragHandler* dragger = nullptr;  // valid while dragOwner is
        UiRect controlRect;
    };

    void handle(const Event& e);
    void press(int id, glm::vec2 position);
    void release(int id, glm::vec2 position, bool click);
    void drag(Finger& f, glm::vec2 position);

    Engine& engine_;
    glm::vec2 screen_{1280.f, 720.f};
    std::vector<Event> pending_;
    std::map<int, Finger> fingers_;
    UiLayout layout_;
};

}  // namespace engine
