/*
 * Plays a scenario, a JSON file of steps, against a live Engine and returns 0 when it passes or 1
 * at the first failure. run notes the file's folder, runFile sets up frame time, preferences,
 * clock and scene, and runStep then finds each step's kind in a table shared by the whole process.
 * Steps and checks report in the same way: an empty string is success, anything else is the reason
 * for the failure. The steps here move the game on by asking Context for frames, so a plain check
 * sees the scene as the step before left it.
 */
#include "engine/testing/ScenarioRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/Log.h"
#include "engine/io/JsonFile.h"
#include "engine/platform/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/services/LocalClock.h"
#include "engine/testing/AutopilotStep.h"
#include "engine/testing/MonkeyStep.h"
#include "engine/testing/MotionChecks.h"
#include "engine/testing/PlayerSteps.h"
#include "engine/testing/ScenarioShape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiLayout.h"

namespace engine {

using Json = nlohmann::json;

namespace {

// Lets a scenario give a number where text is compared: 7 becomes "7" and true becomes "true",
// while a string comes back without the quotes that dump would add.
std::string str(const Json& j) {
    return j.is_string() ? j.get<std::string>() : j.dump();
}

// The tolerance is absolute up to an expected size of 1 and relative above it. With 0.001, an
// expected 0.5 allows 0.001 either way and an expected 200 allows 0.2. It scales with b, so the
// expected value goes second. NaN is close to nothing, as the comparison is then false.
bool numbersClose(double a, double b, double tolerance) {
    return std::abs(a - b) <= tolerance * std::max(1.0, std::abs(b));
}

// JSON values equal, numbers within a tolerance.
bool sameValue(const Json& actual, const Json& expected, double tolerance) {
    // Whole and decimal numbers mix here, so 1 and 1.0 are equal.
    if (actual.is_number() && expected.is_number()) {
        return numbersClose(actual.get<double>(), expected.get<double>(), tolerance);
    }
    // Arrays, such as a vector's components, are compared item by item with the same tolerance,
    // nested ones included.
    if (actual.is_array() && expected.is_array()) {
        if (actual.size() != expected.size())
            return false;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            if (!sameValue(actual[i], expected[i], tolerance))
                return false;
        }
        return true;
    }
    // Numbers inside a JSON object are not looked at one by one, so they get no tolerance.
    return actual == expected;
}

double toleranceOf(const Json& check, double fallback) {
    return check.contains("tolerance") ? check["tolerance"].get<double>() : fallback;
}

// Returns the error, not the value: an empty result means that out has been filled, and on failure
// out stays as it was.
std::string requireString(const Json& check, const char* key, std::string& out) {
    if (!check.contains(key) || !check[key].is_string()) {
        return fmt::format("\"{}\" must be a string", key);
    }
    out = check[key].get<std::string>();
    return {};
}

std::string missing(const std::string& path) {
    return fmt::format("no object at \"{}\"", path);
}

}  // namespace

// The table lives inside the function, so it is built at its first use and registration works
// however early it is called.
std::map<std::string, ScenarioRunner::Step>& ScenarioRunner::steps() {
    static std::map<std::string, Step> s;
    return s;
}

std::map<std::string, ScenarioRunner::Check>& ScenarioRunner::checks() {
    static std::map<std::string, Check> c;
    return c;
}

// A kind registered again replaces the earlier one without notice; the same goes for checks.
void ScenarioRunner::registerStep(const std::string& kind, Step step) {
    steps()[kind] = std::move(step);
}

// The options are keys of this check that may also be names of other checks. check uses them to
// tell which key of an expectation is its kind, so a key shared with another check has to be
// listed.
void ScenarioRunner::registerCheck(const std::string& kind, Check check,
                                   std::set<std::string> options) {
    checks()[kind] = std::move(check);
    checkOptions()[kind] = std::move(options);
}

std::map<std::string, std::set<std::string>>& ScenarioRunner::checkOptions() {
    static std::map<std::string, std::set<std::string>> o;
    return o;
}

// ---- Context ----

void ScenarioRunner::Context::runFrames(long count) {
    // Once the game asks to quit no more frames run, and the step that wanted them goes on without
    // an error from here.
    for (long i = 0; i < count && !engine_.quitRequested(); ++i)
        runner_.runFrame();
}

// Seconds become the nearest whole number of frames: at 0.02 s a frame, 1 s is 50 frames, while
// 0.005 s rounds to 0 and runs none.
void ScenarioRunner::Context::runSeconds(double realSeconds) {
    runFrames(std::lround(realSeconds / runner_.options_.frameTime));
}

double ScenarioRunner::Context::frameTime() const {
    return runner_.options_.frameTime;
}

// Tests done before the first frame, so a condition that already holds costs no game time. With a
// timeout of 1 s and frames of 0.02 s the limit is 50: the loop tests and then runs a frame for i
// from 0 to 50, and the last line looks at what the final frame did. Even a timeout of 0 gives the
// game one frame.
bool ScenarioRunner::Context::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
    const long limit = std::lround(timeoutSeconds / runner_.options_.frameTime);
    for (long i = 0; i <= limit; ++i) {
        if (done())
            return true;
        // Comes after done, so a condition met by the very frame that asked to quit still counts.
        if (engine_.quitRequested())
            return false;
        runner_.runFrame();
    }
    return done();
}

// Keeps the reason of the latest try, so a timeout tells how the game stood at the end of the
// wait, not at its start. A quit ends the wait early with the same message.
std::string ScenarioRunner::Context::waitFor(const Json& check, double timeoutSeconds) {
    std::string last;
    const bool held = runUntil(
        [&] {
            last = runner_.check(check, *this);
            return last.empty();
        },
        timeoutSeconds);
    return held ? "" : fmt::format("still not so after {} s: {}", timeoutSeconds, last);
}

SceneObject* ScenarioRunner::Context::find(const std::string& path) const {
    return engine_.scenes().find(path);
}

// Takes the first living component whose class name is exactly className, so a derived class is
// not found under its base's name. Null stands for a missing object as well as a missing
// component, and the callers here report both alike. The pointer is borrowed: the object keeps the
// component.
Component* ScenarioRunner::Context::findComponent(const std::string& path,
                                                  const std::string& className) const {
    SceneObject* object = find(path);
    if (!object)
        return nullptr;
    for (const auto& c : object->components()) {
        if (c->alive() && c->className() == className)
            return c.get();
    }
    return nullptr;
}

std::size_t ScenarioRunner::Context::stepLogStart() const {
    return runner_.stepLogStart_;
}

bool ScenarioRunner::Context::quitRequested() const {
    return engine_.quitRequested();
}

// ---- built-in steps and checks ----

namespace {

std::string stepWait(const Json& s, ScenarioRunner::Context& ctx) {
    if (!s["wait"].is_number())
        return "\"wait\" takes seconds";
    ctx.runSeconds(s["wait"].get<double>());
    return {};
}

std::string stepFrames(const Json& s, ScenarioRunner::Context& ctx) {
    if (!s["frames"].is_number_integer())
        return "\"frames\" takes a whole number";
    ctx.runFrames(s["frames"].get<long>());
    return {};
}

// What a finger on the middle of the button would touch instead of it, if anything.
SceneObject* coveringObject(SceneObject& buttonObject, ScenarioRunner::Context& ctx) {
    // A bare button of a rules-only test scene has no image to touch: nothing to honour there.
    auto* image = buttonObject.getComponent<Image>();
    // An image that takes no touches is not tested for cover, so click alone then decides whether
    // the press works.
    if (!image || !image->raycastTarget)
        return nullptr;
    // Laid out afresh for each press, so that whatever earlier steps opened or moved is counted.
    // The size is the reference screen's, which makes the result independent of the window.
    UiLayout layout;
    layout.build(ctx.engine().scenes(), {Canvas::kReferenceWidth, Canvas::kReferenceHeight});
    return layout.coverOf(buttonObject);
}

// With "refused" the step passes only when the press fails, either because something covers the
// button or because click says no; without it both are failures. The cover is looked for first,
// and a covered button is never clicked.
std::string stepPress(const Json& s, ScenarioRunner::Context& ctx) {
    const std::string path = str(s["press"]);
    SceneObject* object = ctx.find(path);
    if (!object)
        return missing(path);
    Button* button = object->getComponent<Button>();
    if (!button)
        return fmt::format("\"{}\" has no Button", path);
    const bool expectRefused = s.value("refused", false);
    // A finger lands on whatever is drawn on top: a dialog, an advert or an overlay over the
    // button takes the touch.
    if (SceneObject* cover = coveringObject(*object, ctx)) {
        if (expectRefused)
            return {};
        return fmt::format("\"{}\" cannot be pressed (\"{}\" is on top of it)", path,
                           cover->path());
    }
    const bool clicked = button->click();
    if (clicked && expectRefused)
        return fmt::format("\"{}\" could be pressed", path);
    // The message names the first cause that applies: inactive goes before not interactable, and
    // "disabled" is what remains when neither explains it.
    if (!clicked && !expectRefused) {
        return fmt::format("\"{}\" cannot be pressed ({})", path,
                           !object->activeInHierarchy() ? "inactive"
                           : !button->interactable      ? "not interactable"
                                                        : "disabled");
    }
    // One frame passes so that the next step sees what the press set off. A press that click
    // refused as expected comes through here too; one stopped by a cover has returned already,
    // with no frame run.
    ctx.runFrames(1);
    return {};
}

// Converts the JSON value to the kind the method is registered with, not to the type it happens to
// have. get throws for a string or bool of another type, and runStep turns that into the step's
// reason. An Object argument is a path looked up at this moment; if nothing is there, the Ref is
// made from null.
MethodArg argFrom(const Json& j, ArgKind kind, ScenarioRunner::Context& ctx) {
    switch (kind) {
        case ArgKind::Int:
            return static_cast<int>(wholeNumber(j));
        case ArgKind::Float:
            return j.get<float>();
        case ArgKind::Bool:
            return j.get<bool>();
        case ArgKind::String:
            return j.get<std::string>();
        case ArgKind::Object:
            return Ref<SceneObject>(ctx.find(j.get<std::string>()));
        case ArgKind::None:
            break;
    }
    return {};
}

std::string stepCall(const Json& s, ScenarioRunner::Context& ctx) {
    const std::string path = str(s["call"]);
    std::string type, method;
    if (auto e = requireString(s, "component", type); !e.empty())
        return e;
    if (auto e = requireString(s, "method", method); !e.empty())
        return e;
    Component* c = ctx.findComponent(path, type);
    if (!c)
        return fmt::format("\"{}\" has no {} component", path, type);
    const MethodInfo* m = c->classInfo()->method(method);
    if (!m)
        return fmt::format("{} has no method \"{}\"", type, method);
    // Both sides must agree: a method without an argument refuses "arg", and one with an argument
    // demands it. For an Int method called without "arg" this reads false != true, so the step
    // fails before anything is called.
    if ((m->arg == ArgKind::None) != !s.contains("arg")) {
        return fmt::format("{}.{} takes {}", type, method, argKindName(m->arg));
    }
    const MethodArg arg = s.contains("arg") ? argFrom(s["arg"], m->arg, ctx) : MethodArg{};
    // A routine is only started here and may go on over later frames, past the end of this step. A
    // plain method has finished when call returns.
    if (m->isRoutine()) {
        c->startRoutine(method, arg);
    } else {
        m->call(*c, arg);
    }
    ctx.runFrames(1);
    return {};
}

// Held for "seconds", or, as a player does, until what they watch for ("until", any check, within
// "timeout") and then "reaction" seconds more before letting go.
std::string holdAxes(const Json& axes, const Json& s, ScenarioRunner::Context& ctx) {
    Input& input = ctx.engine().input();
    for (auto it = axes.begin(); it != axes.end(); ++it) {
        if (!it.value().is_number())
            return fmt::format("axis \"{}\" needs a number", it.key());
        // The axes are all set before a frame runs, so they act together. They share a source name
        // of their own, which lets clearSource release them in one go.
        input.setAxis("scenario", it.key(), it.value().get<float>());
    }
    std::string reason;
    if (s.contains("until")) {
        // When the wait fails the reaction time is skipped, but the axes are still released below
        // before the reason goes back. At 1/60 s a frame, the default reaction of 0.25 s is 15
        // frames.
        reason = ctx.waitFor(s["until"], s.value("timeout", 10.0));
        if (reason.empty())
            ctx.runSeconds(s.value("reaction", 0.25));
    } else {
        ctx.runSeconds(s.value("seconds", 0.0));
    }
    // Without this the axes would stay held during the steps that follow.
    input.clearSource("scenario");
    return reason;
}

std::string stepHold(const Json& s, ScenarioRunner::Context& ctx) {
    const Json& h = s["hold"];
    if (!h.is_object() || !h.contains("axis") || !h.contains("value")) {
        return "\"hold\" takes { \"axis\": name, \"value\": -1..1 } and \"seconds\" or \"until\"";
    }
    // Builds a one-entry object so that both hold steps share one path: axis "Gas" with value 1
    // becomes { "Gas": 1 }. The timing keys are read from the step itself, beside "hold" and not
    // inside it.
    Json axes;
    axes[h["axis"].get<std::string>()] = h["value"];
    return holdAxes(axes, s, ctx);
}

std::string stepHoldAxes(const Json& s, ScenarioRunner::Context& ctx) {
    if (!s["holdAxes"].is_object())
        return "\"holdAxes\" takes { axis: value, ... }";
    return holdAxes(s["holdAxes"], s, ctx);
}

std::string stepBack(const Json&, ScenarioRunner::Context& ctx) {
    ctx.engine().input().pressBack();
    // Gives the game a frame to act on the press before the next step looks.
    ctx.runFrames(1);
    return {};
}

std::string stepTilt(const Json& s, ScenarioRunner::Context& ctx) {
    const Json& t = s["tilt"];
    if (!t.is_array() || t.size() != 3)
        return "\"tilt\" takes [x, y, z] in g";
    // No frame runs here, so the game can act on the new tilt only once a later step runs some.
    // This step does not set it back afterwards.
    ctx.engine().input().setAcceleration({t[0].get<float>(), t[1].get<float>(), t[2].get<float>()});
    return {};
}

std::string stepSetPref(const Json& s, ScenarioRunner::Context&) {
    std::string error;
    if (!ScenarioRunner::applyPrefs(s["setPref"], error))
        return error;
    return {};
}

std::string checkActive(const Json& c, ScenarioRunner::Context& ctx) {
    const std::string path = str(c["active"]);
    SceneObject* o = ctx.find(path);
    if (!o)
        return missing(path);
    return o->activeInHierarchy() ? "" : fmt::format("\"{}\" is inactive", path);
}

// A missing object fails this check as well, so a misspelt path cannot pass for an inactive one.
// The check for an object that should be gone is "absent".
std::string checkInactive(const Json& c, ScenarioRunner::Context& ctx) {
    const std::string path = str(c["inactive"]);
    SceneObject* o = ctx.find(path);
    if (!o)
        return missing(path);
    return o->activeInHierarchy() ? fmt::format("\"{}\" is active", path) : "";
}

// "drawing": the camera that draws this frame is the one on this object: what the player sees,
// when a cut-scene camera draws over the chase camera without switching it off.
std::string checkDrawing(const Json& c, ScenarioRunner::Context& ctx) {
    const std::string path = str(c["drawing"]);
    SceneObject* o = ctx.find(path);
    if (!o)
        return missing(path);
    // There may be no drawing camera at all; that fails the check and is reported as "none".
    const Camera* drawing = Camera::drawing();
    if (drawing && &drawing->object() == o)
        return {};
    return fmt::format("the camera drawing is {}, not \"{}\"",
                       drawing ? fmt::format("\"{}\"", drawing->object().path()) : "none", path);
}

std::string checkExists(const Json& c, ScenarioRunner::Context& ctx) {
    const std::string path = str(c["exists"]);
    return ctx.find(path) ? "" : missing(path);
}

std::string checkAbsent(const Json& c, ScenarioRunner::Context& ctx) {
    const std::string path = str(c["absent"]);
    return ctx.find(path) ? fmt::format("\"{}\" still exists", path) : "";
}

std::string checkText(const Json& c, ScenarioRunner::Context& ctx) {
    const std::string path = str(c["text"]);
    SceneObject* o = ctx.find(path);
    if (!o)
        return missing(path);
    auto* label = o->getComponent<TextLabel>();
    if (!label)
        return fmt::format("\"{}\" has no TextLabel", path);
    // The label must match in full, and a number is compared as JSON writes it: 7.0 is "7.0" here
    // and does not match a label that reads "7".
    const std::string expected = str(c["equals"]);
    return label->text == expected ? ""
                                   : fmt::format("text of \"{}\" is \"{}\", expected \"{}\"", path,
                                                 label->text, expected);
}

std::string checkFill(const Json& c, ScenarioRunner::Context& ctx) {
    const std::string path = str(c["fill"]);
    SceneObject* o = ctx.find(path);
    if (!o)
        return missing(path);
    auto* image = o->getComponent<Image>();
    if (!image)
        return fmt::format("\"{}\" has no Image", path);
    // For an expected fill from 0 to 1 the default tolerance applies unscaled: 0.4995 passes for
    // 0.5, while 0.498 does not.
    const double expected = c["equals"].get<double>();
    return numbersClose(image->fillAmount(), expected, toleranceOf(c, 1e-3))
               ? ""
               : fmt::format("fill of \"{}\" is {}, expected {}", path, image->fillAmount(),
                             expected);
}

std::string checkInteractable(const Json& c, ScenarioRunner::Context& ctx) {
    const std::string path = str(c["interactable"]);
    SceneObject* o = ctx.find(path);
    if (!o)
        return missing(path);
    auto* button = o->getComponent<Button>();
    if (!button)
        return fmt::format("\"{}\" has no Button", path);
    // Only the button's own flag is read. A button that is inactive or covered can pass here
    // although a press step would be refused.
    const bool expected = c.value("equals", true);
    return button->interactable == expected
               ? ""
               : fmt::format("\"{}\" is {}interactable", path, button->interactable ? "" : "not ");
}

std::string checkPref(const Json& c, ScenarioRunner::Context&) {
    const std::string key = str(c["pref"]);
    // Returns before "equals" is read, so an expectation with "absent": true does not need one.
    if (c.value("absent", false)) {
        return Prefs::hasKey(key) ? fmt::format("preference \"{}\" is set", key) : "";
    }
    if (!Prefs::hasKey(key))
        return fmt::format("preference \"{}\" is not set", key);
    const Json& expected = c["equals"];
    // The type written in the scenario decides how the preference is read: 3 reads an int and
    // compares it exactly, 3.0 reads a float with a tolerance, and "3" reads a string.
    if (expected.is_number_integer()) {
        // INT32_MIN marks a value that could not be read as an int. The key is known to exist by
        // now, so the message can say "not an int" instead of showing a strange number.
        const int actual = Prefs::getInt(key, INT32_MIN);
        return actual == expected.get<int>()
                   ? ""
                   : fmt::format(
                         "preference \"{}\" is {}, expected {}", key,
                         actual == INT32_MIN ? std::string("not an int") : std::to_string(actual),
                         expected.get<int>());
    }
    if (expected.is_number()) {
        // NAN is close to no number, so if this fallback comes back the check fails whatever the
        // tolerance.
        const float actual = Prefs::getFloat(key, NAN);
        return numbersClose(actual, expected.get<double>(), toleranceOf(c, 1e-5))
                   ? ""
                   : fmt::format("preference \"{}\" is {}, expected {}", key, actual,
                                 expected.get<double>());
    }
    const std::string actual = Prefs::getString(key);
    return actual == str(expected) ? ""
                                   : fmt::format("preference \"{}\" is \"{}\", expected \"{}\"",
                                                 key, actual, str(expected));
}

std::string checkLog(const Json& c, ScenarioRunner::Context& ctx) {
    const std::string text = str(c["log"]);
    const bool sinceStep = c.value("since", std::string("start")) == "step";
    const std::size_t from = sinceStep ? ctx.stepLogStart() : 0;
    const bool seen = Log::contains(text, from);
    // "not" turns the wish round, so one comparison serves both cases: a line that was seen but
    // not wanted fails just like one that was wanted but not seen.
    const bool wanted = !c.value("not", false);
    if (seen == wanted)
        return {};
    return fmt::format("log line \"{}\" {}{}", text, seen ? "was written" : "was not written",
                       sinceStep ? " since the last step" : "");
}

// Counts the lines whose whole text equals the given one; a line that merely contains it does not
// count. It goes through everything Log::lines() returns and has no "since".
std::string checkLogCount(const Json& c, ScenarioRunner::Context&) {
    const std::string text = str(c["logCount"]);
    const auto lines = Log::lines();
    const long n =
        std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; });
    const long long expected = wholeNumber(c["equals"]);
    return n == expected
               ? ""
               : fmt::format("log line \"{}\" written {} times, expected {}", text, n, expected);
}

std::string checkScene(const Json& c, ScenarioRunner::Context& ctx) {
    const std::string expected = str(c["scene"]);
    const std::string actual = ctx.engine().scenes().activeSceneName();
    return actual == expected
               ? ""
               : fmt::format("the scene is \"{}\", expected \"{}\"", actual, expected);
}

std::string checkTimeScale(const Json& c, ScenarioRunner::Context& ctx) {
    const double expected = c["timeScale"].get<double>();
    const double actual = ctx.engine().time().timeScale();
    // The tight default keeps a frozen game apart from a stopped one: 0.0001 against an expected 0
    // is off by far more than 1e-9 and fails. The tolerance is not scaled by the expected value.
    return std::abs(actual - expected) <= toleranceOf(c, 1e-9)
               ? ""
               : fmt::format("the time scale is {}, expected {}", actual, expected);
}

std::string checkField(const Json& c, ScenarioRunner::Context& ctx) {
    const std::string path = str(c["field"]);
    std::string type, name;
    if (auto e = requireString(c, "component", type); !e.empty())
        return e;
    if (auto e = requireString(c, "name", name); !e.empty())
        return e;
    Component* component = ctx.findComponent(path, type);
    if (!component)
        return fmt::format("\"{}\" has no {} component", path, type);
    const FieldInfo* field = component->classInfo()->field(name);
    if (!field)
        return fmt::format("{} has no field \"{}\"", type, name);
    // The field is written out as JSON, the form that a scenario's values have. Where that needs a
    // scene object, this writer gives its path, so "equals" can name the object by path.
    struct Writer : WriteContext {
        std::string pathOf(const SceneObject& o) override { return o.path(); }
    } writer;
    const Json actual = field->write(*component, writer);
    // A range goes before "equals", which is then not looked at. Both ends belong to it: with
    // "atLeast" 2 and "atMost" 5, the values 2 and 5 pass.
    if (c.contains("atLeast") || c.contains("atMost")) {
        if (!actual.is_number())
            return fmt::format("{}.{} is {}, not a number", type, name, actual.dump());
        const double v = actual.get<double>();
        if (c.contains("atLeast") && v < c["atLeast"].get<double>())
            return fmt::format("{}.{} of \"{}\" is {}, below {}", type, name, path, v,
                               c["atLeast"].dump());
        if (c.contains("atMost") && v > c["atMost"].get<double>())
            return fmt::format("{}.{} of \"{}\" is {}, above {}", type, name, path, v,
                               c["atMost"].dump());
        return {};
    }
    return sameValue(actual, c["equals"], toleranceOf(c, 1e-4))
               ? ""
               : fmt::format("{}.{} of \"{}\" is {}, expected {}", type, name, path, actual.dump(),
                             c["equals"].dump());
}

// "near": an object's ground distance to another object (or a point) is at most "radius" (more
// than "radius" with "outside": true).
std::string checkNear(const Json& c, ScenarioRunner::Context& ctx) {
    const std::string path = str(c["near"]);
    SceneObject* o = ctx.find(path);
    if (!o)
        return missing(path);
    glm::vec3 target{0.f};
    std::string targetName;
    if (c.contains("to") && c["to"].is_string()) {
        targetName = c["to"].get<std::string>();
        SceneObject* t = ctx.find(targetName);
        if (!t)
            return missing(targetName);
        // Read anew at each check, so a waitFor follows a target that moves.
        target = t->transform().position();
    } else if (c.contains("to") && c["to"].is_array() && c["to"].size() == 3) {
        target = {c["to"][0].get<float>(), c["to"][1].get<float>(), c["to"][2].get<float>()};
        targetName = c["to"].dump();
    } else {
        return "\"near\" takes \"to\": an object path or [x, y, z], and a \"radius\"";
    }
    glm::vec3 d = o->transform().position() - target;
    d.y = 0.f;
    // "along": "x" (or "z") measures only across that one direction: a lane, not a spot.
    const std::string along = c.value("along", std::string());
    // With a difference of (3, 2, 4) the height is already gone, and the distance is 5. "along":
    // "x" drops the 4 as well and leaves 3; "along": "z" leaves 4.
    if (along == "x")
        d.z = 0.f;
    else if (along == "z")
        d.x = 0.f;
    else if (!along.empty())
        return "\"along\" takes \"x\" or \"z\"";
    const float distance = glm::length(d);
    const float radius = c.value("radius", 1.f);
    // "outside": true asks the opposite, as a driver backing out watches the gap open.
    if (c.value("outside", false)) {
        // A distance of exactly the radius counts as near, so the check and its opposite never
        // hold together.
        if (distance > radius)
            return {};
        return fmt::format("\"{}\" is {:.2f} m from {}, not more than {}", path, distance,
                           targetName, radius);
    }
    if (distance <= radius)
        return {};
    return fmt::format("\"{}\" is {:.2f} m from {}, more than {}", path, distance, targetName,
                       radius);
}

// "angles": an object's local Euler angles, each within "tolerance" degrees (1 unless given) of
// "equals"; 350 and -10 are the same angle.
std::string checkAngles(const Json& c, ScenarioRunner::Context& ctx) {
    const std::string path = str(c["angles"]);
    SceneObject* o = ctx.find(path);
    if (!o)
        return missing(path);
    if (!c.contains("equals") || !c["equals"].is_array() || c["equals"].size() != 3)
        return "\"angles\" takes \"equals\": [x, y, z] in degrees";
    // The angles are compared axis by axis, so the same rotation written as a different set of
    // three angles does not match.
    const glm::vec3 actual = o->transform().localEulerAngles();
    const double tolerance = toleranceOf(c, 1.0);
    for (int i = 0; i < 3; ++i) {
        // remainder brings the difference into -180 to 180. An actual 359 against an expected 1
        // gives 358, which becomes -2, so the two are 2 degrees apart.
        const double apart = std::remainder(actual[i] - c["equals"][i].get<double>(), 360.0);
        if (std::abs(apart) > tolerance) {
            return fmt::format("local angles of \"{}\" are ({:.1f}, {:.1f}, {:.1f}), expected {}",
                               path, actual.x, actual.y, actual.z, c["equals"].dump());
        }
    }
    return {};
}

// "facing": another object (or a point) lies within "within" degrees (5 unless given) of straight
// ahead of an object, on the ground plane: a driver lining a machine up on a rock.
std::string checkFacing(const Json& c, ScenarioRunner::Context& ctx) {
    const std::string path = str(c["facing"]);
    SceneObject* o = ctx.find(path);
    if (!o)
        return missing(path);
    if (!c.contains("to") || !c["to"].is_string())
        return "\"facing\" takes \"to\": an object path, and \"within\" degrees";
    SceneObject* target = ctx.find(c["to"].get<std::string>());
    if (!target)
        return missing(c["to"].get<std::string>());
    glm::vec3 ahead = o->transform().forward(),
              to = target->transform().position() - o->transform().position();
    // Height is taken out of both directions, so a machine on a slope or a target higher up is
    // judged by heading alone.
    ahead.y = to.y = 0.f;
    // An object pointing straight up or a target right above it leaves no ground direction to
    // compare and nothing to normalize. Such a case counts as facing.
    if (glm::length(ahead) < 1e-4f || glm::length(to) < 1e-4f)
        return {};
    // The dot product of two unit vectors is the cosine of the angle between them: (0, 0, 1) and
    // (1, 0, 1) give about 0.707, which is 45 degrees. Rounding can push it a little past 1, where
    // acos gives NaN, hence the clamp. The angle has no sign, so left and right count alike.
    const float off = glm::degrees(
        std::acos(std::clamp(glm::dot(glm::normalize(ahead), glm::normalize(to)), -1.f, 1.f)));
    const float within = c.value("within", 5.f);
    if (off <= within)
        return {};
    return fmt::format("\"{}\" lies {:.1f} degrees off \"{}\"'s heading, more than {}",
                       c["to"].get<std::string>(), off, path, within);
}

// "height": an object's world height is at least "atLeast" and at most "atMost" (what the player
// sees as a bucket over a hopper's rim or a drill lifted clear).
std::string checkHeight(const Json& c, ScenarioRunner::Context& ctx) {
    const std::string path = str(c["height"]);
    SceneObject* o = ctx.find(path);
    if (!o)
        return missing(path);
    if (!c.contains("atLeast") && !c.contains("atMost"))
        return "\"height\" takes \"atLeast\" and/or \"atMost\" in metres";
    // Measured from the world's zero level, not from the ground under the object.
    const double y = o->transform().position().y;
    if (c.contains("atLeast") && y < c["atLeast"].get<double>())
        return fmt::format("\"{}\" is {:.2f} m up, below {}", path, y, c["atLeast"].dump());
    if (c.contains("atMost") && y > c["atMost"].get<double>())
        return fmt::format("\"{}\" is {:.2f} m up, above {}", path, y, c["atMost"].dump());
    return {};
}

// Writes where objects are to the log; for laying out a scenario, not for checking it.
std::string stepLogPose(const Json& s, ScenarioRunner::Context& ctx) {
    const Json& paths = s["logPose"];
    // A single path is wrapped in an array so that one loop serves both forms. The loop stops at
    // the first missing object, with the poses before it already logged.
    for (const Json& p : paths.is_array() ? paths : Json::array({paths})) {
        SceneObject* o = ctx.find(str(p));
        if (!o)
            return missing(str(p));
        const glm::vec3 at = o->transform().position();
        const glm::vec3 euler = o->transform().localEulerAngles();
        Log::info(
            fmt::format("pose of \"{}\": position ({:.3f}, {:.3f}, {:.3f}), local euler ({:.1f}, "
                        "{:.1f}, {:.1f})",
                        str(p), at.x, at.y, at.z, euler.x, euler.y, euler.z));
    }
    return {};
}

bool registerBuiltIns() {
    ScenarioRunner::registerStep("wait", stepWait);
    ScenarioRunner::registerStep("frames", stepFrames);
    ScenarioRunner::registerStep("press", stepPress);
    ScenarioRunner::registerStep("call", stepCall);
    ScenarioRunner::registerStep("hold", stepHold);
    ScenarioRunner::registerStep("holdAxes", stepHoldAxes);
    ScenarioRunner::registerStep("back", stepBack);
    ScenarioRunner::registerStep("tilt", stepTilt);
    ScenarioRunner::registerStep("setPref", stepSetPref);
    ScenarioRunner::registerCheck("active", checkActive);
    ScenarioRunner::registerCheck("inactive", checkInactive);
    ScenarioRunner::registerCheck("drawing", checkDrawing);
    ScenarioRunner::registerCheck("exists", checkExists);
    ScenarioRunner::registerCheck("absent", checkAbsent);
    ScenarioRunner::registerCheck("text", checkText);
    ScenarioRunner::registerCheck("fill", checkFill);
    ScenarioRunner::registerCheck("interactable", checkInteractable);
    // "absent" is also a check of its own, so it has to be listed as an option here. Otherwise an
    // expectation with both keys would seem to name two checks.
    ScenarioRunner::registerCheck("pref", checkPref, {"absent", "equals", "tolerance"});
    ScenarioRunner::registerCheck("log", checkLog);
    ScenarioRunner::registerCheck("logCount", checkLogCount);
    ScenarioRunner::registerCheck("scene", checkScene);
    ScenarioRunner::registerCheck("timeScale", checkTimeScale);
    ScenarioRunner::registerCheck("field", checkField);
    ScenarioRunner::registerCheck("near", checkNear);
    ScenarioRunner::registerCheck("angles", checkAngles);
    ScenarioRunner::registerCheck("height", checkHeight);
    ScenarioRunner::registerCheck("facing", checkFacing);
    ScenarioRunner::registerStep("logPose", stepLogPose);
    registerAutopilotStep();
    registerMonkeyStep();
    registerMotionChecks();
    registerPlayerSteps();
    return true;
}

}  // namespace

ScenarioRunner::ScenarioRunner(Engine& engine, Options options)
    : engine_(engine), options_(options) {
    // The static makes the registration run once, when the first runner is built, however many
    // follow. A kind registered before that under a built-in name is replaced by the built-in, so
    // an override has to come later.
    static const bool registered = registerBuiltIns();
    (void)registered;
}

// Stores each value by its JSON type, and null deletes the key. A bool, array or object ends the
// loop with an error, and the keys handled before it stay written.
bool ScenarioRunner::applyPrefs(const Json& prefs, std::string& error) {
    if (!prefs.is_object()) {
        error = "preferences must be an object of key: value";
        return false;
    }
    for (auto it = prefs.begin(); it != prefs.end(); ++it) {
        const Json& v = it.value();
        // Has to come before is_number, which is true for whole numbers too. In the other order 3
        // would be stored as a float, while checkPref reads an expected 3 as an int.
        if (v.is_number_integer()) {
            Prefs::setInt(it.key(), v.get<int>());
        } else if (v.is_number()) {
            Prefs::setFloat(it.key(), v.get<float>());
        } else if (v.is_string()) {
            Prefs::setString(it.key(), v.get<std::string>());
        } else if (v.is_null()) {
            Prefs::deleteKey(it.key());
        } else {
            error = fmt::format("preference \"{}\" must be a number or a string", it.key());
            return false;
        }
    }
    return true;
}

void ScenarioRunner::runFrame() {
    // The hook takes the place of the engine's frame and does not run beside it, so a hook that
    // should move the game on must run the engine itself. Context's frames all come through here.
    if (options_.runFrame)
        options_.runFrame(options_.frameTime);
    else
        engine_.runFrame(options_.frameTime);
}

// The kind of an expectation is the one check key among its keys that is not an option of
// another: { "pref": K, "absent": true } is a preference check, { "absent": P } an object check.
std::string ScenarioRunner::check(const Json& expectation, Context& ctx) {
    if (!expectation.is_object() || expectation.empty())
        return "an expectation must be an object";
    // Holds pointers to the keys inside expectation, which stays unchanged and alive for the whole
    // call.
    std::vector<const std::string*> kinds;
    for (auto it = expectation.begin(); it != expectation.end(); ++it) {
        if (checks().count(it.key()))
            kinds.push_back(&it.key());
    }
    std::erase_if(kinds, [&](const std::string* kind) {
        return std::any_of(kinds.begin(), kinds.end(), [&](const std::string* other) {
            return other != kind && checkOptions()[*other].count(*kind);
        });
    });
    if (kinds.empty())
        return fmt::format("unknown expectation {}", expectation.dump());
    if (kinds.size() > 1)
        return fmt::format("expectation {} names more than one check", expectation.dump());
    // The kind was found in the table above, so this lookup adds no entry.
    return checks()[*kinds.front()](expectation, ctx);
}

// Runs the other scenario in full on the same engine and returns its result as this one's.
// playing_ lists the files now being played through "play". If A plays B and B plays A, it grows
// to B, then B and A, and the next B is found in it and refused.
int ScenarioRunner::playOther(const std::filesystem::path& file, const std::string& other,
                              const std::function<int(std::string)>& fail) {
    constexpr std::size_t kMaxPlayDepth = 8;
    // The name is taken from the folder of the file that holds "play", not from the working
    // directory.
    const auto next = file.parent_path() / other;
    std::error_code ec;
    // Different spellings of one file, such as with "..", come out as the same path, so a loop
    // cannot hide behind them.
    const auto canonical = std::filesystem::weakly_canonical(next, ec);
    if (std::find(playing_.begin(), playing_.end(), canonical) != playing_.end())
        return fail(fmt::format("\"play\" comes back to {}, which is already playing", other));
    if (playing_.size() >= kMaxPlayDepth)
        return fail(fmt::format("\"play\" goes deeper than {} files", kMaxPlayDepth));
    // The entry lasts only while the file plays, so the same file may be played again later.
    playing_.push_back(canonical);
    const int result = run(next);
    playing_.pop_back();
    return result;
}

std::string ScenarioRunner::runStep(const Json& step, Context& ctx) {
    // A step of the wrong shape is refused before the hook hears of it and before it changes
    // anything.
    if (auto problem = stepShapeProblem(step); !problem.empty())
        return problem;
    // An include is not reported itself; its steps are, since each of them comes through runStep
    // in turn.
    if (options_.beforeAnyStep && !step.contains("include"))
        options_.beforeAnyStep(step);
    // Step kinds read their own keys by type; one that meets a value of another type fails the
    // step with the reason instead of ending the run.
    try {
        return dispatchStep(step, ctx);
    } catch (const Json::exception& e) {
        const std::string what = e.what();
        // The library's messages open with a tag in square brackets, such as
        // "[json.exception.type_error.302] type must be string". Cutting two characters past the
        // "]" leaves the readable part, and a message without a tag is kept whole.
        const auto bracket = what.find("] ");
        return fmt::format("a value has the wrong type or is out of range ({})",
                           bracket == what.npos ? what : what.substr(bracket + 2));
    } catch (const std::invalid_argument& e) {
        return fmt::format("a value has the wrong type or is out of range ({})", e.what());
    }
}

// "include": the steps of another file played here, in this run, so a long playthrough of
// several levels and each level's own playthrough share their steps.
std::string ScenarioRunner::includeSteps(const Json& step, Context& ctx) {
    constexpr std::size_t kMaxIncludeDepth = 8;
    if (!step["include"].is_string())
        return "\"include\" names a file of steps";
    // run has put one folder on the list already, so with 8 as the limit eight nested includes
    // pass and the ninth is refused. Each level of "play" holds a folder too and uses up the same
    // allowance. An endless circle of includes also ends here.
    if (folders_.size() > kMaxIncludeDepth)
        return fmt::format("\"include\" goes deeper than {} files", kMaxIncludeDepth);
    const auto file = folders_.back() / step["include"].get<std::string>();
    std::string error;
    auto doc = readJsonFile(file, error);
    if (!doc)
        return error;
    if (auto problem = includedStepsShapeProblem(*doc); !problem.empty())
        return fmt::format("{}: {}", file.string(), problem);
    // Includes inside the file are looked up from its own folder, so it can be shared by scenarios
    // that lie elsewhere.
    folders_.push_back(file.parent_path());
    std::string reason;
    const Json& list = (*doc)["steps"];
    for (std::size_t i = 0; i < list.size() && reason.empty(); ++i) {
        reason = runStep(list[i], ctx);
        // Each level puts its file and step number, counted from 1, in front of the reason, so a
        // failure deep inside reads as a trail from the outer file to the inner one.
        if (!reason.empty())
            reason = fmt::format("{} step {} {}: {}", file.filename().string(), i + 1,
                                 list[i].dump(), reason);
    }
    // Reached after a failed step too, so the including file's folder is on top again for whatever
    // comes next.
    folders_.pop_back();
    return reason;
}

std::string ScenarioRunner::dispatchStep(const Json& step, Context& ctx) {
    if (step.contains("include"))
        return includeSteps(step, ctx);
    if (step.contains("expect"))
        return check(step["expect"], ctx);
    if (step.contains("waitFor"))
        return ctx.waitFor(step["waitFor"], step.value("timeout", 10.0));
    // Keys such as "seconds" that name no kind are passed over. The keys come in sorted order, not
    // as written in the file, so the first registered kind by name is the one that runs.
    for (auto it = step.begin(); it != step.end(); ++it) {
        auto found = steps().find(it.key());
        if (found != steps().end())
            return found->second(step, ctx);
    }
    return fmt::format("unknown step kind in {}", step.dump());
}

int ScenarioRunner::run(const std::filesystem::path& file) {
    // A played scenario comes through here as well, so its folder lies above that of the file that
    // plays it until it ends, and its includes start from there.
    folders_.push_back(file.parent_path());
    const int result = runFile(file);
    folders_.pop_back();
    return result;
}

int ScenarioRunner::runFile(const std::filesystem::path& file) {
    std::string error;
    auto doc = readJsonFile(file, error);
    // Keeps the reason in failure_, prints it with the file's name and gives the result 1, so that
    // each way out below is a single return.
    auto fail = [&](std::string reason) {
        failure_ = std::move(reason);
        std::fprintf(stderr, "scenario %s FAILED: %s\n", file.string().c_str(), failure_.c_str());
        return 1;
    };
    if (!doc)
        return fail(error);
    // Checked before the game is touched, so a scenario refused here leaves preferences, clock and
    // scene as they were.
    if (auto problem = scenarioShapeProblem(*doc, engine_.scenes().buildList()); !problem.empty())
        return fail(problem);
    // A scenario that plays another one, so a demo and a test can share one playthrough.
    if (doc->contains("play"))
        return playOther(file, (*doc)["play"].get<std::string>(), fail);
    // A frame time fixed in the options wins over the file's. Otherwise the file's value stays in
    // options_ and sets how many frames a wait or timeout takes from here on.
    if (doc->contains("frameTime") && !options_.frameTimeFixed)
        options_.frameTime = (*doc)["frameTime"].get<double>();
    // These folders are relative to the scenario file and must be known before the scene is loaded
    // by name below.
    for (const auto& folder : doc->value("sceneFolders", Json::array())) {
        engine_.scenes().addSearchFolder(file.parent_path() / folder.get<std::string>());
    }
    // Preferences and clock are set before the scene loads, so its objects find them in place when
    // they start.
    if (doc->contains("prefs") && !applyPrefs((*doc)["prefs"], error))
        return fail(error);
    if (doc->contains("dateTime")) {
        auto when = LocalDateTime::parseIso((*doc)["dateTime"].get<std::string>());
        if (!when)
            return fail("\"dateTime\" must look like 2026-12-23T10:00:00");
        LocalClock::setFixed(*when);
    }
    // A whole number is a place in the build list, counted from 0, so 0 is its first scene. A
    // string is the scene's name.
    const Json& scene = (*doc)["scene"];
    std::string sceneName = scene.is_number_integer()
                                ? engine_.scenes().buildList().at(scene.get<std::size_t>())
                                : str(scene);
    if (!engine_.scenes().loadSceneNow(sceneName)) {
        return fail(fmt::format("the starting scene \"{}\" did not load", sceneName));
    }
    Context ctx(engine_, *this);
    const Json& list = doc->value("steps", Json::array());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (options_.beforeStep)
            options_.beforeStep(i);
        // Marks where the log stands before the step, for checks with "since": "step". Only this
        // loop moves the mark, so the steps of an included file share the one set for their
        // include.
        stepLogStart_ = Log::lineCount();
        const std::string reason = runStep(list[i], ctx);
        if (!reason.empty()) {
            // The first failing step ends the run and the rest are not tried, as they would build
            // on a state that was never reached.
            return fail(fmt::format("step {} {}: {}", i + 1, list[i].dump(), reason));
        }
        // Printed once the step is over, so a watcher knows what has completed (the kill test).
        if (options_.verbose)
            std::fprintf(stderr, "step %zu done\n", i + 1);
    }
    std::printf("scenario %s passed (%zu steps, %llu frames)\n", file.filename().string().c_str(),
                list.size(), static_cast<unsigned long long>(engine_.time().frameCount()));
    return 0;
}

}  // namespace engine
