#pragma once

#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Named virtual axes (-1..1, exactly 0 when released) and buttons, fed by several sources at
// once: the on-screen pads, the keyboard, a game controller, the autopilot, a scenario. An axis
// reads the value of largest magnitude among its sources. Machines read only this; they never
// look at devices.
class Input {
  public:
    static Input& current();

    float axis(std::string_view name) const;
    void setAxis(std::string_view source, std::string_view name, float value);
    void clearSource(std::string_view source);

    // Held buttons by name ("Handbrake", ...), from any source.
    bool button(std::string_view name) const;
    void setButton(std::string_view source, std::string_view name, bool held);

    // The back key: Escape on desktop, the back button on phones. A press counts in the next
    // frame that begins, and backPressed() is true for that one frame, until something that acts
    // on it uses it up: one press, one answer.
    bool backPressed() const { return backPressedFrame_ == frame_ && backUsedFrame_ != frame_; }
    void pressBack() { backPending_ = true; }
    void useBack() { backUsedFrame_ = frame_; }

    // A mouse button pressed over the world (the desktop's test tools; 0 left, 1 right, 2
    // middle), where the pointer was in the picture, in pixels of a screen of `screen` pixels,
    // y down. Like the back key, a press counts in the next frame that begins, for that frame.
    struct MouseClick {
        glm::vec2 position{0.f};
        glm::vec2 screen{1.f};
    };
    void clickMouse(int button, MouseClick click);
    const MouseClick* mouseClicked(int button) const;

    // Device acceleration in g (x right, y up, z towards the player), as a phone reports it.
    glm::vec3 acceleration() const { return acceleration_; }
    void setAcceleration(const glm::vec3& a) { acceleration_ = a; }

    // Engine side: a new frame begins (presses of the last frame expire).
    void beginFrame(std::uint64_t frame);
    void reset();

  private:
    std::map<std::string, std::map<std::string, float, std::less<>>, std::less<>> axes_;
    std::map<std::string, std::map<std::string, bool, std::less<>>, std::less<>> buttons_;
    glm::vec3 acceleration_{0.f, -1.f, 0.f};
    std::uint64_t frame_ = 0;
    std::uint64_t backPressedFrame_ = ~0ull;
    std::uint64_t backUsedFrame_ = ~0ull;
    bool backPending_ = false;
    static constexpr int kMouseButtons = 3;
    MouseClick clicks_[kMouseButtons];
    std::uint64_t clickFrame_[kMouseButtons] = {~0ull, ~0ull, ~0ull};
    bool clickPending_[kMouseButtons] = {};
};

}  // namespace engine
