#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "engine/input/InputBindings.h"
#include "engine/platform/Engine.h"

namespace engine {

class Input;

// Turns the desktop's and the phone's devices into the named axes and buttons of Input: the
// keyboard and SDL game controllers through the action table (InputBindings: the controls file
// and the player's own changes), the phone's accelerometer (SDL's sensor API) and, where there is
// none, tilt keys that lean a pretend phone. The app hands it every SDL event; each frame it eases
// the pretend tilt. The settings can ask it for the next key or pad control the player presses.
class InputDevices : public EngineSystem {
  public:
    static constexpr float kMaxTiltDegrees = 30.f;
    static constexpr float kTiltDegreesPerSecond = 120.f;

    enum class CaptureDevice { Keyboard, Gamepad };
    // What the player pressed while the settings waited for it; `cancelled` after Escape.
    struct Captured {
        bool cancelled = false;
        SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
        PadControl pad;
    };

    InputDevices(Input& input, InputBindings bindings);
    ~InputDevices() override;

    // Opens the game controllers and the accelerometer that SDL knows of (after SDL_Init with
    // the game controller and sensor systems). Controllers plugged in later open by themselves.
    void openDevices();
    // True when the event was an input event and has been used.
    bool handle(const SDL_Event& event);
    void beginFrame() override;

    const InputBindings& bindings() const { return bindings_; }
    // Changes the table and lets go of whatever the old bindings held.
    void setBindings(InputBindings bindings);
    // Counts the changes of the table, so whatever shows the keys knows when to show them again.
    std::uint64_t revision() const { return revision_; }

    // Until the player presses a key (or a pad control) nothing they press drives; the press is
    // kept for takeCaptured(). Escape cancels; reserved keys and controls are passed over.
    void beginCapture(CaptureDevice device);
    void cancelCapture();
    bool capturing() const { return capture_.has_value(); }
    std::optional<Captured> takeCaptured();

    float tiltDegrees() const { return tiltDegrees_; }

  private:
    void key(SDL_Scancode code, bool down);
    void padAxis(SDL_GameControllerAxis axis, Sint16 raw);
    void padButton(SDL_GameControllerButton button, bool down);
    bool captureKey(SDL_Scancode code);
    void capturePad(const PadControl& control);
    float strength(const PadControl& control) const;
    void publishKeyboard();
    void publishGamepad();
    void pressBackOnRise(bool held, bool& wasHeld);
    void releaseAll();
    void publishTilt();

    Input& input_;
    InputBindings bindings_;
    std::uint64_t revision_ = 1;
    std::set<SDL_Scancode> heldKeys_;
    std::array<float, SDL_CONTROLLER_AXIS_MAX> padAxes_{};
    std::set<int> heldPadButtons_;
    bool keyBackHeld_ = false;
    bool padBackHeld_ = false;
    std::optional<CaptureDevice> capture_;
    std::optional<Captured> captured_;
    std::vector<SDL_GameController*> controllers_;
    SDL_Sensor* accelerometer_ = nullptr;
    bool hasSensorReading_ = false;
    float sensor_[3] = {0.f, -1.f, 0.f};
    float tiltDegrees_ = 0.f;
};

// Makes the devices of the run a system and service of the engine, with the action table of
// settings/controls.json in the asset folder. Null with the file's problem in `error`. A second
// call replaces the devices of the run (a restart).
InputDevices* installInputDevices(Engine& engine, std::string& error);

}  // namespace engine
