/*
 * Feeds hand-made SDL events to the input devices and reads the result from the engine's input
 * state, so no real keyboard or gamepad is needed. Key, stick and button events go through handle,
 * which turns them into axis values, buttons and back presses by way of the current bindings. Axes
 * and buttons change as soon as an event is handled, whereas back presses and tilt need a frame to
 * run. An open capture takes a press for the settings instead.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"
#include "engine/platform/Engine.h"

using namespace engine;

namespace {

SDL_Event keyEvent(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

// Raw values run from -32768 to 32767, and on the vertical stick axes SDL counts down as positive.
SDL_Event stickEvent(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event buttonEvent(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// The devices with the game's own controls file.
class InputDevicesTest : public ::testing::Test {
  protected:
    // A failed assertion here keeps the test body from running, so the tests may use devices
    // without a check.
    void SetUp() override { ASSERT_NE(devices, nullptr) << error; }
    void press(SDL_Scancode code) { devices->handle(keyEvent(code, true)); }
    void release(SDL_Scancode code) { devices->handle(keyEvent(code, false)); }
    Input& input() { return engine.input(); }
    bool backInNextFrame() {
        engine.runFrame(1.0 / 60);
        return input().backPressed();
    }

    Engine engine;
    // Declared before devices, whose initializer takes it along with the engine; members are
    // initialised in this order.
    std::string error;
    InputDevices* devices = installInputDevices(engine, error);
};

TEST_F(InputDevicesTest, EveryActionsKeyDrivesItAndReleasesToExactlyZero) {
    for (const InputAction& a : devices->bindings().actions()) {
        // Back actions give a one-frame press and hold no value, so they have a test of their own.
        if (a.back)
            continue;
        SCOPED_TRACE(a.name);
        ASSERT_FALSE(a.keys.empty());
        press(a.keys.front());
        if (!a.axis.empty())
            EXPECT_EQ(input().axis(a.axis), a.value);
        else
            EXPECT_TRUE(input().button(a.button));
        release(a.keys.front());
        EXPECT_EQ(input().axis(a.axis), 0.f);
        EXPECT_FALSE(input().button(a.button));
    }
    // Left gives -1 and Right 1, and the axis is their sum: 0 with both held, 1 once Left is gone.
    press(SDL_SCANCODE_LEFT);
    press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(input().axis("Steer"), 0.f);  // both held cancel out
    release(SDL_SCANCODE_LEFT);
    EXPECT_EQ(input().axis("Steer"), 1.f);
}

TEST_F(InputDevicesTest, EscapeAndTheGamepadsStartAreTheBackKeyForOneFrame) {
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(input().backPressed());  // counts from the next frame that begins
    EXPECT_TRUE(backInNextFrame());
    // The key is still down, but holding it does not repeat the press.
    EXPECT_FALSE(backInNextFrame());
    release(SDL_SCANCODE_ESCAPE);
    devices->handle(buttonEvent(SDL_CONTROLLER_BUTTON_START, true));
    EXPECT_TRUE(backInNextFrame());
    devices->handle(buttonEvent(SDL_CONTROLLER_BUTTON_START, false));
    EXPECT_FALSE(backInNextFrame());
    devices->handle(buttonEvent(SDL_CONTROLLER_BUTTON_B, true));
    EXPECT_TRUE(backInNextFrame()) << "B is back as well";
}

// Left stick steers and works boom and stick, right stick swings and curls, triggers are pedals.
TEST_F(InputDevicesTest, TheGamepadsDefaultLayoutHasADeadZoneAndLetsGoWhenUnplugged) {
    // A reading of 3000 is 3000 / 32767 = 0.09, inside the 0.15 dead zone, so it counts as zero.
    // Raw and expected values have opposite signs for Vertical and Vertical1, where pushing the
    // stick up means a positive axis.
    struct Case {
        SDL_GameControllerAxis axis;
        Sint16 raw;
        const char* name;
        float expected;
    } cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 3000, "Steer", 0.f},  // resting stick drift
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, "Steer", 1.f},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, "Steer", -1.f},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, "Horizontal", -1.f},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, "Vertical", 1.f},  // pushed up
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, "Horizontal1", 1.f},
        {SDL_CONTROLLER_AXIS_RIGHTY, 32767, "Vertical1", -1.f},  // pulled down
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "Gas", 1.f},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, "Brake", 1.f},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, "Gas", 1.f},  // the left stick walks
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, "Brake", 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devices->handle(stickEvent(c.axis, c.raw));
        EXPECT_NEAR(input().axis(c.name), c.expected, 1e-4f);
        devices->handle(stickEvent(c.axis, 0));
        EXPECT_EQ(input().axis(c.name), 0.f);
    }
    // A trigger and the stick on one pedal: letting go of one leaves the other's reading.
    devices->handle(stickEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    devices->handle(stickEvent(SDL_CONTROLLER_AXIS_LEFTY, -16000));
    devices->handle(stickEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
    // 16000 / 32767 is 0.488; less the dead zone of 0.15 and stretched over the remaining 0.85 it
    // gives 0.398. The trigger going to zero must not wipe this out.
    EXPECT_NEAR(input().axis("Gas"), (16000 / 32767.f - 0.15f) / 0.85f, 1e-4f);
    devices->handle(buttonEvent(SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_TRUE(input().button("Handbrake"));
    devices->handle(stickEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // The trigger, the stick and the A button are still held here and no release events follow, so
    // the removal itself has to clear them.
    devices->handle(removed);
    EXPECT_EQ(input().axis("Gas"), 0.f);
    EXPECT_FALSE(input().button("Handbrake"));
}

TEST_F(InputDevicesTest, TiltKeysLeanThePretendPhoneInRealTime) {
    engine.time().setTimeScale(0.0001f);  // tilting works while play is frozen
    press(SDL_SCANCODE_E);
    // Sixty frames make one real second, which is just 0.0001 seconds of scaled time.
    for (int i = 0; i < 60; ++i)
        engine.runFrame(1.0 / 60);
    // Gravity as the phone feels it: sin 30 is 0.5 across and -cos 30 is -0.866 down.
    EXPECT_NEAR(input().acceleration().x, 0.5f, 1e-3f);  // 30 degrees to the right
    EXPECT_NEAR(input().acceleration().y, -0.866f, 1e-3f);
    release(SDL_SCANCODE_E);
    press(SDL_SCANCODE_Q);
    for (int i = 0; i < 60; ++i)
        engine.runFrame(1.0 / 60);
    EXPECT_NEAR(input().acceleration().x, -0.5f, 1e-3f);
    release(SDL_SCANCODE_Q);
    for (int i = 0; i < 60; ++i)
        engine.runFrame(1.0 / 60);
    EXPECT_EQ(input().acceleration().x, 0.f);
}

TEST_F(InputDevicesTest, AKeyPressedForTheSettingsIsCapturedAndDrivesNothing) {
    devices->beginCapture(InputDevices::CaptureDevice::Keyboard);
    press(SDL_SCANCODE_F11);  // full screen stays the window's
    press(SDL_SCANCODE_UP);
    EXPECT_EQ(input().axis("Gas"), 0.f);
    auto captured = devices->takeCaptured();
    ASSERT_TRUE(captured);
    EXPECT_FALSE(captured->cancelled);
    EXPECT_EQ(captured->key, SDL_SCANCODE_UP);
    EXPECT_FALSE(devices->capturing());
    release(SDL_SCANCODE_UP);
    press(SDL_SCANCODE_UP);
    EXPECT_EQ(input().axis("Gas"), 1.f) << "after the capture the key drives again";
    release(SDL_SCANCODE_UP);

    devices->beginCapture(InputDevices::CaptureDevice::Keyboard);
    press(SDL_SCANCODE_ESCAPE);
    captured = devices->takeCaptured();
    ASSERT_TRUE(captured);
    EXPECT_TRUE(captured->cancelled);
    EXPECT_FALSE(backInNextFrame()) << "the Escape that cancels is no back press";
}

TEST_F(InputDevicesTest, APadControlIsCapturedOnceItIsPushedHalfWay) {
    devices->beginCapture(InputDevices::CaptureDevice::Gamepad);
    devices->handle(buttonEvent(SDL_CONTROLLER_BUTTON_START, true));  // kept for pausing
    // -8000 / 32767 is about a quarter of the way and is passed over; -30000 is about nine tenths
    // and is taken.
    devices->handle(stickEvent(SDL_CONTROLLER_AXIS_RIGHTY, -8000));
    EXPECT_FALSE(devices->takeCaptured());
    devices->handle(stickEvent(SDL_CONTROLLER_AXIS_RIGHTY, -30000));
    const auto captured = devices->takeCaptured();
    ASSERT_TRUE(captured);
    EXPECT_EQ(padControlName(captured->pad), "RightStickUp");
}

TEST_F(InputDevicesTest, NewBindingsLetGoOfWhatTheOldOnesHeld) {
    press(SDL_SCANCODE_UP);
    InputBindings changed = devices->bindings();
    ASSERT_TRUE(changed.bindKey("Gas", SDL_SCANCODE_G));
    devices->setBindings(changed);
    // Up is still held and its release would no longer reach Gas, so the axis would stay at 1 if
    // the swap did not clear it.
    EXPECT_EQ(input().axis("Gas"), 0.f);
    press(SDL_SCANCODE_G);
    EXPECT_EQ(input().axis("Gas"), 1.f);
}

}  // namespace
