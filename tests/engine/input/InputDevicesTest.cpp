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

SDL_Event stickEvent(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

class InputDevicesTest : public ::testing::Test {
  protected:
    void press(SDL_Scancode code) { devices.handle(keyEvent(code, true)); }
    void release(SDL_Scancode code) { devices.handle(keyEvent(code, false)); }
    Input& input() { return engine.input(); }

    Engine engine;
    InputDevices& devices = installInputDevices(engine);
};

TEST_F(InputDevicesTest, EveryMappedKeyDrivesItsAxisAndReleasesToExactlyZero) {
    for (const auto& k : InputDevices::defaultKeyAxes()) {
        SCOPED_TRACE(k.axis);
        press(k.key);
        EXPECT_EQ(input().axis(k.axis), k.value);
        release(k.key);
        EXPECT_EQ(input().axis(k.axis), 0.f);
    }
    press(SDL_SCANCODE_LEFT);
    press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(input().axis("Steer"), 0.f);  // both held cancel out
    release(SDL_SCANCODE_LEFT);
    EXPECT_EQ(input().axis("Steer"), 1.f);
    release(SDL_SCANCODE_RIGHT);

    press(SDL_SCANCODE_SPACE);
    EXPECT_TRUE(input().button("Handbrake"));
    release(SDL_SCANCODE_SPACE);
    EXPECT_FALSE(input().button("Handbrake"));
}

TEST_F(InputDevicesTest, EscapeIsTheBackKeyForOneFrame) {
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(input().backPressed());  // counts from the next frame that begins
    engine.runFrame(1.0 / 60);
    EXPECT_TRUE(input().backPressed());
    engine.runFrame(1.0 / 60);
    EXPECT_FALSE(input().backPressed());
}

TEST_F(InputDevicesTest, ControllerSticksHaveADeadZoneAndTriggersArePedals) {
    struct Case {
        SDL_GameControllerAxis axis;
        Sint16 raw;
        const char* name;
        float expected;
    } cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 3000, "Steer", 0.f},  // resting stick drift
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, "Steer", 1.f},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, "Steer", -1.f},
        {SDL_CONTROLLER_AXIS_RIGHTY, -32768, "Vertical", 1.f},  // pushed up
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "Gas", 1.f},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, "Brake", 1.f},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, "Gas", 1.f},  // the left stick walks
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, "Brake", 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devices.handle(stickEvent(c.axis, c.raw));
        EXPECT_NEAR(input().axis(c.name), c.expected, 1e-4f);
        devices.handle(stickEvent(c.axis, 0));
        EXPECT_EQ(input().axis(c.name), 0.f);
    }
    // A trigger and the stick on one pedal: letting go of one leaves the other's reading.
    devices.handle(stickEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    devices.handle(stickEvent(SDL_CONTROLLER_AXIS_LEFTY, -16000));
    devices.handle(stickEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
    EXPECT_NEAR(input().axis("Gas"), (16000 / 32767.f - 0.15f) / 0.85f, 1e-4f);
    devices.handle(stickEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    devices.handle(removed);
    EXPECT_EQ(input().axis("Gas"), 0.f);
}

TEST_F(InputDevicesTest, TiltKeysLeanThePretendPhoneInRealTime) {
    engine.time().setTimeScale(0.0001f);  // tilting works while play is frozen
    press(SDL_SCANCODE_E);
    for (int i = 0; i < 60; ++i)
        engine.runFrame(1.0 / 60);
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

}  // namespace
