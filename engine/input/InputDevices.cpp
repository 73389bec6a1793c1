/*
 * Turns SDL events into the axes, buttons, back presses and acceleration that Input holds.
 * handle() updates the held keys, held pad buttons and axis readings, and a change recomputes that
 * device's whole output from the bindings, so axes and buttons follow from the current state and
 * not from a sequence of edges. While a capture is on, a fitting press is kept for takeCaptured().
 * beginFrame() turns held tilt buttons into a lean, which publishTilt() mixes with the sensor
 * reading. installInputDevices() registers the object but leaves openDevices() to be called
 * separately.
 */
#include "engine/input/InputDevices.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>

#include "engine/input/Input.h"

namespace engine {
namespace {

const char* kKeyboard = "keyboard";
const char* kGamepad = "gamepad";
// The pretend phone leans while these buttons are held (the tilt actions hold them).
const char* kTiltLeft = "TiltLeft";
const char* kTiltRight = "TiltRight";
// A stick pushed this far, or a trigger pulled this far, counts as pressed.
constexpr float kPressedAt = 0.5f;

// With a dead zone of 0.15, 57.5% of the raw travel gives (0.575 - 0.15) / 0.85, about 0.5, the
// kPressedAt threshold. The clamp is for -32768, which divides to slightly below -1.
float deadZoned(Sint16 raw, float deadZone) {
    const float v = std::clamp(raw / 32767.f, -1.f, 1.f);
    if (std::abs(v) < deadZone)
        return 0.f;  // a resting stick reads 0
    // Rescaled so that the edge of the dead zone is 0 and the stick's full travel is 1.
    const float sign = v < 0.f ? -1.f : 1.f;
    return sign * (std::abs(v) - deadZone) / (1.f - deadZone);
}

// Axes and buttons of one device from its held actions: opposite actions on one axis cancel out,
// and an axis no action holds any more goes back to exactly 0.
template <class Strength>
void publish(Input& input, const char* source, const InputBindings& bindings, Strength strength) {
    // Names get an entry even at strength 0; that 0 is what makes setAxis() and setButton() erase
    // the source's old value.
    std::map<std::string, float> axes;
    std::map<std::string, bool> buttons;
    for (const InputAction& a : bindings.actions()) {
        const float s = strength(a);
        if (!a.axis.empty())
            axes[a.axis] += a.value * s;
        if (!a.button.empty())
            buttons[a.button] = buttons[a.button] || s >= kPressedAt;
    }
    for (const auto& [axis, value] : axes)
        input.setAxis(source, axis, std::clamp(value, -1.f, 1.f));
    for (const auto& [button, held] : buttons)
        input.setButton(source, button, held);
}

}  // namespace

InputDevices::InputDevices(Input& input, InputBindings bindings)
    : input_(input), bindings_(std::move(bindings)) {}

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

void InputDevices::setBindings(InputBindings bindings) {
    bindings_ = std::move(bindings);
    ++revision_;
    // Republished at once because held keys may now belong to other actions, and no new key event
    // would come to correct Input.
    publishKeyboard();
    publishGamepad();
}

bool InputDevices::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats are dropped here, so a key held since before a capture began cannot be
            // captured by its repeat events.
            if (!e.key.repeat)
                key(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            padAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis), e.caxis.value);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            padButton(static_cast<SDL_GameControllerButton>(e.cbutton.button),
                      e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                controllers_.push_back(c);
            return true;
        // Controllers share padAxes_ and heldPadButtons_, so removing one clears what any of them
        // held.
        case SDL_CONTROLLERDEVICEREMOVED:
            // A pulled cable must not leave the gas held.
            padAxes_.fill(0.f);
            heldPadButtons_.clear();
            publishGamepad();
            return true;
        case SDL_SENSORUPDATE:
            if (!accelerometer_ || e.sensor.which != SDL_SensorGetInstanceID(accelerometer_))
                return false;
            for (int i = 0; i < 3; ++i)
                sensor_[i] = e.sensor.data[i] / SDL_STANDARD_GRAVITY;
            hasSensorReading_ = true;
            publishTilt();
            return true;
        default:
            return false;
    }
}

// A key taken by the capture is not added to heldKeys_, so the Escape that cancels a capture does
// not also press back. Releases always pass, so a key held when the capture began is still let go.
void InputDevices::key(SDL_Scancode code, bool down) {
    if (down && capture_ && captureKey(code))
        return;
    if (down)
        heldKeys_.insert(code);
    else
        heldKeys_.erase(code);
    publishKeyboard();
}

void InputDevices::padAxis(SDL_GameControllerAxis axis, Sint16 raw) {
    if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX)
        return;
    // Only a move across the half-way mark is captured; a stick already past it when the capture
    // begins must come back first.
    const float before = padAxes_[axis];
    padAxes_[axis] = deadZoned(raw, bindings_.stickDeadZone());
    const float now = padAxes_[axis];
    if (capture_ == CaptureDevice::Gamepad && std::abs(now) >= kPressedAt &&
        std::abs(before) < kPressedAt) {
        capturePad({PadControl::Kind::Axis, axis, now < 0.f ? -1 : 1});
    }
    publishGamepad();
}

void InputDevices::padButton(SDL_GameControllerButton button, bool down) {
    if (down && capture_ == CaptureDevice::Gamepad) {
        const PadControl control{PadControl::Kind::Button, button, 1};
        // A reserved button is swallowed and the capture keeps waiting. Releases go on below, so
        // buttons held earlier do not stick.
        if (!bindings_.reserved(control))
            capturePad(control);
        return;
    }
    if (down)
        heldPadButtons_.insert(button);
    else
        heldPadButtons_.erase(button);
    publishGamepad();
}

// True when the key went to the capture instead of driving anything.
bool InputDevices::captureKey(SDL_Scancode code) {
    // Checked before the device, so these keys end a gamepad capture too.
    if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK) {
        capture_.reset();
        captured_ = Captured{true, SDL_SCANCODE_UNKNOWN, {}};
        return true;
    }
    if (capture_ != CaptureDevice::Keyboard || bindings_.reserved(code))
        return false;
    capture_.reset();
    captured_ = Captured{false, code, {}};
    return true;
}

void InputDevices::capturePad(const PadControl& control) {
    capture_.reset();
    captured_ = Captured{false, SDL_SCANCODE_UNKNOWN, control};
}

void InputDevices::beginCapture(CaptureDevice device) {
    capture_ = device;
    captured_.reset();
}

void InputDevices::cancelCapture() {
    capture_.reset();
    captured_.reset();
}

std::optional<InputDevices::Captured> InputDevices::takeCaptured() {
    auto c = captured_;
    captured_.reset();
    return c;
}

float InputDevices::strength(const PadControl& control) const {
    if (control.kind == PadControl::Kind::Button)
        return heldPadButtons_.count(control.code) ? 1.f : 0.f;
    if (control.code < 0 || control.code >= SDL_CONTROLLER_AXIS_MAX)
        return 0.f;
    // A stick at -0.8 gives 0.8 for direction -1 and 0 for direction 1, so each half of an axis
    // can drive its own action.
    return std::max(padAxes_[control.code] * static_cast<float>(control.direction), 0.f);
}

void InputDevices::publishKeyboard() {
    bool back = false;
    publish(input_, kKeyboard, bindings_, [&](const InputAction& a) {
        const bool held = std::any_of(a.keys.begin(), a.keys.end(),
                                      [&](SDL_Scancode k) { return heldKeys_.count(k) > 0; });
        back = back || (a.back && held);
        return held ? 1.f : 0.f;
    });
    pressBackOnRise(back, keyBackHeld_);
}

void InputDevices::publishGamepad() {
    bool back = false;
    publish(input_, kGamepad, bindings_, [&](const InputAction& a) {
        float s = 0.f;
        for (const PadControl& p : a.pads)
            s = std::max(s, strength(p));
        back = back || (a.back && s >= kPressedAt);
        return s;
    });
    pressBackOnRise(back, padBackHeld_);
}

// wasHeld is kept per device. Without it, each publish during a hold, such as another key going
// down, would press back again.
void InputDevices::pressBackOnRise(bool held, bool& wasHeld) {
    if (held && !wasHeld)
        input_.pressBack();
    wasHeld = held;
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
    // Limits the change to one step, so the lean does not overshoot: with 1.5 degrees left and a
    // step of 2 it moves 1.5.
    tiltDegrees_ += std::clamp(target - tiltDegrees_, -step, step);
    publishTilt();
}

void InputDevices::publishTilt() {
    const float lean = glm::radians(tiltDegrees_);
    glm::vec3 a = hasSensorReading_ ? glm::vec3(sensor_[0], sensor_[1], sensor_[2])
                                    : glm::vec3(0.f, -1.f, 0.f);
    // Without a sensor the result is a unit vector: 30 degrees gives x 0.5 and y about -0.87. With
    // one, the lean is added to x and the measured y stays.
    a.x += std::sin(lean);
    if (!hasSensorReading_)
        a.y = -std::cos(lean);
    input_.setAcceleration(a);
}

InputDevices* installInputDevices(Engine& engine, std::string& error) {
    // Loaded before anything is replaced, so a bad file leaves the installed devices in place.
    auto bindings =
        InputBindings::load(engine.assets().root() / "settings" / "controls.json", error);
    if (!bindings)
        return nullptr;
    // addSystem() was given a bare pointer, so the old system is taken off before setService()
    // replaces the service that may own it.
    if (auto* old = engine.service<InputDevices>())
        engine.removeSystem(old);
    auto devices = std::make_shared<InputDevices>(engine.input(), std::move(*bindings));
    engine.setService<InputDevices>(devices);
    engine.addSystem(devices.get());
    return devices.get();
}

}  // namespace engine
