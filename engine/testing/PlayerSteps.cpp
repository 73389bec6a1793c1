/*
 * Lets a scenario act through the input devices and check what comes of it. The key and pad steps
 * turn a name into a pair of SDL events, press and release, and share one routine that feeds them
 * to the run's input devices with a hold in between. The checks read an input axis, a place in the
 * UI layout or a vehicle's speed. Steps and checks alike return an empty string on success and the
 * reason for a failure otherwise.
 */
#include "engine/testing/PlayerSteps.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"
#include "engine/platform/Engine.h"
#include "engine/testing/ScenarioRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using Context = ScenarioRunner::Context;

// JSON that is not a string is taken as its text, so "key": 1 looks up the key named "1".
std::string name(const Json& j) {
    return j.is_string() ? j.get<std::string>() : j.dump();
}

// Only the type and the scancode are filled in; the other fields, the keycode among them, stay
// zero.
SDL_Event keyEvent(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    return e;
}

// For a button, any value but 0 is a press. For an axis, the value is scaled to SDL's 16-bit range
// and turned by the control's direction: 0.5 with a direction of -1 gives -16384. The product of
// value and direction must stay within -1..1 to fit, and 0 puts the axis back at its centre.
SDL_Event padEvent(const PadControl& control, float value) {
    SDL_Event e{};
    if (control.kind == PadControl::Kind::Button) {
        e.type = value != 0.f ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(control.code);
    } else {
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(control.code);
        e.caxis.value = static_cast<Sint16>(std::lround(32767.f * value * control.direction));
    }
    return e;
}

// Held for "seconds" (one frame when absent), or as a player holds a key: until what they watch
// for ("until", any check, within "timeout") and then "reaction" seconds more.
std::string holdFor(const Json& s, Context& ctx) {
    // Takes precedence over "seconds" when both are given. If the wait fails, the reaction time is
    // skipped and its reason becomes the step's result.
    if (s.contains("until")) {
        const std::string reason = ctx.waitFor(s["until"], s.value("timeout", 10.0));
        if (reason.empty())
            ctx.runSeconds(s.value("reaction", 0.25));
        return reason;
    }
    if (s.contains("seconds"))
        ctx.runSeconds(s["seconds"].get<double>());
    else
        ctx.runFrames(1);
    return {};
}

// A device's press, held as the step says, then its release, through the run's devices.
std::string pressAndHold(const Json& s, Context& ctx, const SDL_Event& press,
                         const SDL_Event& release) {
    InputDevices* devices = ctx.engine().service<InputDevices>();
    if (!devices)
        return "this run has no input devices";
    devices->handle(press);
    // The result is kept rather than returned at once, so the release is sent after a failed wait
    // too; otherwise the key would stay down for the steps that follow. The frame after the
    // release lets play see it.
    const std::string held = holdFor(s, ctx);
    devices->handle(release);
    ctx.runFrames(1);
    return held;
}

std::string stepKey(const Json& s, Context& ctx) {
    auto key = keyNamed(name(s["key"]));
    if (!key)
        return fmt::format("no key is called \"{}\"", name(s["key"]));
    return pressAndHold(s, ctx, keyEvent(*key, true), keyEvent(*key, false));
}

std::string stepPad(const Json& s, Context& ctx) {
    auto control = padControlNamed(name(s["pad"]));
    if (!control)
        return fmt::format("no gamepad control is called \"{}\"", name(s["pad"]));
    return pressAndHold(s, ctx, padEvent(*control, s.value("value", 1.f)), padEvent(*control, 0.f));
}

std::string checkAxis(const Json& c, Context& ctx) {
    const std::string axis = name(c["axis"]);
    const float actual = ctx.engine().input().axis(axis);
    // Without "equals" the axis is expected to be at rest, at 0. The tolerance absorbs float
    // rounding: 0.1 held as a float is not quite the double 0.1.
    const double expected = c.value("equals", 0.0);
    return std::abs(actual - expected) <= c.value("tolerance", 1e-4)
               ? ""
               : fmt::format("axis \"{}\" reads {}, expected {}", axis, actual, expected);
}

std::string checkPlaced(const Json& c, Context& ctx) {
    const std::string path = name(c["placed"]);
    SceneObject* o = ctx.find(path);
    if (!o)
        return fmt::format("no object at \"{}\"", path);
    const Json& box = c["inside"];
    if (!box.is_array() || box.size() != 4)
        return "\"placed\" takes \"inside\": [x0, y0, x1, y1] in reference pixels";
    // Built for the reference size, whatever the size of the window, so the box in the scenario
    // holds for any screen.
    UiLayout layout;
    layout.build(ctx.engine().scenes(), {Canvas::kReferenceWidth, Canvas::kReferenceHeight});
    const UiRect* rect = layout.rectOf(*o);
    if (!rect)
        return fmt::format("\"{}\" is not on the screen", path);
    const glm::vec2 middle = rect->centre();
    // Only the middle counts, and the edges belong to the box: with [0, 0, 100, 50], a middle at
    // (100, 50) passes although part of the object lies outside.
    const bool inside = middle.x >= box[0].get<float>() && middle.y >= box[1].get<float>() &&
                        middle.x <= box[2].get<float>() && middle.y <= box[3].get<float>();
    return inside ? ""
                  : fmt::format("the middle of \"{}\" is at ({:.0f}, {:.0f}), outside {}", path,
                                middle.x, middle.y, box.dump());
}

std::string checkSpeed(const Json& c, Context& ctx) {
    const std::string path = name(c["speed"]);
    SceneObject* o = ctx.find(path);
    // A missing object and one without a vehicle controller end in the same message.
    auto* vehicle = o ? o->getComponent<VehicleController>() : nullptr;
    if (!vehicle)
        return fmt::format("\"{}\" is no vehicle", path);
    const float kmh = vehicle->speed();
    // The limits are inclusive and compare the speed with its sign, where the autopilot's braking
    // takes the absolute value. With neither limit given, the check passes for any vehicle.
    if (c.contains("atLeast") && kmh < c["atLeast"].get<float>())
        return fmt::format("\"{}\" goes {:.1f} km/h, below {}", path, kmh, c["atLeast"].dump());
    if (c.contains("atMost") && kmh > c["atMost"].get<float>())
        return fmt::format("\"{}\" goes {:.1f} km/h, above {}", path, kmh, c["atMost"].dump());
    return {};
}

}  // namespace

// Each name is also the key its function reads from the JSON, so the two have to change together.
void registerPlayerSteps() {
    ScenarioRunner::registerStep("key", stepKey);
    ScenarioRunner::registerStep("pad", stepPad);
    ScenarioRunner::registerCheck("axis", checkAxis);
    ScenarioRunner::registerCheck("placed", checkPlaced);
    ScenarioRunner::registerCheck("speed", checkSpeed);
}

}  // namespace engine
