#include "engine/input/InputDevices.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/input/Input.h"

namespace engine {
namespace {

const char* kKeyboard = "keyboard";
const char* kGamepad = "gamepad";
const char* kTiltLeft = "TiltLeft";
const char* kTiltRight = "TiltRight";

float stick(Sint16 raw) {
    const float v = std::clamp(raw / 32767.f, -1.f, 1.f);
    if (std::abs(v) < InputDevices::kStickDeadZone)
        return 0.f;  // a resting stick reads 0
    // Rescaled so that the edge of the dead zone is 0 and the stick's full travel is 1.
    const float sign = v < 0.f ? -1.f : 1.f;
    return sign * (std::abs(v) - InputDevices::kStickDeadZone) /
           (1.f - InputDevices::kStickDeadZone);
}

}  // namespace

const std::vector<InputDevices::KeyAxis>& InputDevices::defaultKeyAxes() {
    static const std::vector<KeyAxis> map = {
        // Driving.
        {SDL_SCANCODE_UP, "Gas", 1.f},
        {SDL_SCANCODE_DOWN, "Brake", 1.f},
        {SDL_SCANCODE_LEFT, "Steer", -1.f},
        {SDL_SCANCODE_RIGHT, "Steer", 1.f},
        // Machine joints.
        {SDL_SCANCODE_A, "Horizontal", -1.f},
        {SDL_SCANCODE_D, "Horizontal", 1.f},
        {SDL_SCANCODE_S, "Vertical", -1.f},
        {SDL_SCANCODE_W, "Vertical", 1.f},
        {SDL_SCANCODE_J, "Horizontal1", -1.f},
        {SDL_SCANCODE_L, "Horizontal1", 1.f},
        {SDL_SCANCODE_K, "Vertical1", -1.f},
        {SDL_SCANCODE_I, "Vertical1", 1.f},
    };
    return map;
}

const std::vector<InputDevices::KeyButton>& InputDevices::defaultKeyButtons() {
    static const std::vector<KeyButton> map = {
        {SDL_SCANCODE_SPACE, "Handbrake"},
        {SDL_SCANCODE_Q, kTiltLeft},
        {SDL_SCANCODE_E, kTiltRight},
    };
    return map;
}

InputDevices::InputDevices(Input& input) : input_(input) {}

InputDevices::~InputDevices() {
    for (SDL_GameController* c : controllers_)
        SDL_GameControllerClose(c);
    if (accelerometer_)
        SDL_SensorClose(accelerometer_);
}

void InputDevices::openDevices() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i))
            continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i))
            controllers_.push_back(c);
    }
    for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
            accelerometer_ = SDL_SensorOpen(i);
    }
}

bool InputDevices::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat)
                return true;
            key(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            controllerAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis), e.caxis.value);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            controllerButton(static_cast<SDL_GameControllerButton>(e.cbutton.button),
                             e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                controllers_.push_back(c);
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            input_.clearSource(kGamepad);  // a pulled cable must not leave the gas held
            pedals_.clear();
            return true;
        case SDL_SENSORUPDATE:
            if (!accelerometer_ || e.sensor.which != SDL_SensorGetInstanceID(accelerometer_)) {
                return false;
            }
            for (int i = 0; i < 3; ++i)
                sensor_[i] = e.sensor.data[i] / SDL_STANDARD_GRAVITY;
            hasSensorReading_ = true;
            publishTilt();
            return true;
        default:
            return false;
    }
}

void InputDevices::key(SDL_Scancode code, bool down) {
    if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK) {
        if (down)
            input_.pressBack();
        return;
    }
    held_[code] = down;
    for (const KeyAxis& k : defaultKeyAxes()) {
        if (k.key == code)
            refreshKeyAxis(k.axis);
    }
    for (const KeyButton& k : defaultKeyButtons()) {
        if (k.key == code)
            input_.setButton(kKeyboard, k.button, down);
    }
}

// Opposite keys held together cancel out, and the axis returns to exactly 0 on release.
void InputDevices::refreshKeyAxis(const std::string& axis) {
    float value = 0.f;
    for (const KeyAxis& k : defaultKeyAxes()) {
        if (k.axis == axis && held_[k.key])
            value += k.value;
    }
    input_.setAxis(kKeyboard, axis, std::clamp(value, -1.f, 1.f));
}

void InputDevices::controllerAxis(SDL_GameControllerAxis axis, Sint16 raw) {
    const float v = stick(raw);
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            input_.setAxis(kGamepad, "Steer", v);
            break;
        // The left stick also walks: up is "Gas", down "Brake", shared with the triggers.
        case SDL_CONTROLLER_AXIS_LEFTY:
            pedals_[kStickUp] = std::max(-v, 0.f);
            pedals_[kStickDown] = std::max(v, 0.f);
            publishPedals();
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            input_.setAxis(kGamepad, "Horizontal", v);
            break;
        // SDL's sticks read positive downwards; the game's axes positive upwards.
        case SDL_CONTROLLER_AXIS_RIGHTY:
            input_.setAxis(kGamepad, "Vertical", -v);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            pedals_[axis] = std::max(v, 0.f);
            publishPedals();
            break;
        default:
            break;
    }
}

// "Gas" and "Brake" are fed by a trigger each and by the left stick's halves: the one pressed
// further counts.
void InputDevices::publishPedals() {
    auto held = [this](int control) {
        auto it = pedals_.find(control);
        return it == pedals_.end() ? 0.f : it->second;
    };
    input_.setAxis(kGamepad, "Gas",
                   std::max(held(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), held(kStickUp)));
    input_.setAxis(kGamepad, "Brake",
                   std::max(held(SDL_CONTROLLER_AXIS_TRIGGERLEFT), held(kStickDown)));
}

void InputDevices::controllerButton(SDL_GameControllerButton button, bool down) {
    auto dpad = [&](const char* axis, float value) {
        float& held = dpad_[axis];
        held = down ? value : (held == value ? 0.f : held);
        input_.setAxis(kGamepad, axis, held);
    };
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            input_.setButton(kGamepad, "Handbrake", down);
            break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            if (down)
                input_.pressBack();
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            dpad("Horizontal1", -1.f);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            dpad("Horizontal1", 1.f);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            dpad("Vertical1", -1.f);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            dpad("Vertical1", 1.f);
            break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            input_.setButton(kGamepad, kTiltLeft, down);
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            input_.setButton(kGamepad, kTiltRight, down);
            break;
        default:
            break;
    }
}

// The tilt keys lean the pretend phone towards a side and let it settle back when released, in
// real time, so tilt steering can be played (and tested) on a desktop.
void InputDevices::beginFrame() {
    const float dt = Engine::current().time().unscaledDeltaTime();
    const bool left = input_.button(kTiltLeft);
    const bool right = input_.button(kTiltRight);
    const float target = left == right ? 0.f : (right ? kMaxTiltDegrees : -kMaxTiltDegrees);
    if (tiltDegrees_ == target)
        return;
    const float step = kTiltDegreesPerSecond * dt;
    tiltDegrees_ += std::clamp(target - tiltDegrees_, -step, step);
    publishTilt();
}

void InputDevices::publishTilt() {
    const float lean = glm::radians(tiltDegrees_);
    glm::vec3 a = hasSensorReading_ ? glm::vec3(sensor_[0], sensor_[1], sensor_[2])
                                    : glm::vec3(0.f, -1.f, 0.f);
    a.x += std::sin(lean);
    if (!hasSensorReading_)
        a.y = -std::cos(lean);
    input_.setAcceleration(a);
}

InputDevices& installInputDevices(Engine& engine) {
    auto devices = std::make_shared<InputDevices>(engine.input());
    engine.setService<InputDevices>(devices);
    engine.addSystem(devices.get());
    return *devices;
}

}  // namespace engine
