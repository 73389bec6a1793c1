#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "engine/platform/Engine.h"

namespace engine {

class Input;

// Turns the desktop's and the phone's devices into the named axes and buttons of Input: the
// keyboard, an SDL game controller, the phone's accelerometer (SDL's sensor API) and, where there
// is none, tilt keys that lean a pretend phone. The default map is in docs/controls.md. The app
// hands it every SDL event; each frame it eases the pretend tilt.
class InputDevices : public EngineSystem {
  public:
    struct KeyAxis {
        SDL_Scancode key;
        std::string axis;
        float value;
    };
    struct KeyButton {
        SDL_Scancode key;
        std::string button;
    };

    static constexpr float kStickDeadZone = 0.15f;
    static constexpr float kMaxTiltDegrees = 30.f;
    static constexpr float kTiltDegreesPerSecond = 120.f;

    explicit InputDevices(Input& input);
    ~InputDevices() override;

    static const std::vector<KeyAxis>& defaultKeyAxes();
    static const std::vector<KeyButton>& defaultKeyButtons();

    // Opens the game controllers and the accelerometer that SDL knows of (after SDL_Init with
    // the game controller and sensor systems). Controllers plugged in later open by themselves.
    void openDevices();
    // True when the event was an input event and has been used.
    bool handle(const SDL_Event& event);
    void beginFrame() override;

    float tiltDegrees() const { return tiltDegrees_; }

  private:
    void key(SDL_Scancode code, bool down);
    void refreshKeyAxis(const std::string& axis);
    void controllerAxis(SDL_GameControllerAxis axis, Sint16 raw);
    void controllerButton(SDL_GameControllerButton button, bool down);
    void publishPedals();
    void publishTilt();

    Input& input_;
    std::map<SDL_Scancode, bool> held_;
    std::vector<SDL_GameController*> controllers_;
    SDL_Sensor* accelerometer_ = nullptr;
    bool hasSensorReading_ = false;
    float sensor_[3] = {0.f, -1.f, 0.f};
    float tiltDegrees_ = 0.f;
    std::map<std::string, float> dpad_;
    // The triggers and the left stick's two halves, each as pressed now.
    static constexpr int kStickUp = SDL_CONTROLLER_AXIS_MAX;
    static constexpr int kStickDown = SDL_CONTROLLER_AXIS_MAX + 1;
    std::map<int, float> pedals_;
};

// Makes the devices of the run a system and service of the engine; the app calls it once.
InputDevices& installInputDevices(Engine& engine);

}  // namespace engine
