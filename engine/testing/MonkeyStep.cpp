/*
 * Plays the game with seeded random input inside a scenario run. The step checks its settings and
 * builds a player object, which adds its own UI system to the engine and then loops: deal with a
 * quit, lay out the screen to find what can be pressed, take one random action. The loop itself
 * runs no frames; the actions and the restart do. All the random choices come from one generator,
 * so an extra draw anywhere shifts the choices after it. An empty string returned means success.
 */
#include "engine/testing/MonkeyStep.h"

#include <fmt/format.h>

#include <array>
#include <random>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/ScenarioRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr const char* kSource = "monkey";
// The id that ties the down, move and up of one touch together.
constexpr int kFinger = 1;
constexpr std::array<const char*, 7> kAxes = {"Gas",      "Brake",       "Steer",    "Horizontal",
                                              "Vertical", "Horizontal1", "Vertical1"};
// Shared by the UI system and the layouts built here, so a centre found in a layout is the same
// point when it is pressed. With two different sizes, presses would land beside their targets.
constexpr glm::vec2 kScreen{1280.f, 720.f};

// Something a finger can press now: its centre is on top where it is drawn.
struct Target {
    // Points into the live scenes, so a target is good only until frames run again; play() gathers
    // a new list each round.
    SceneObject* object;
    glm::vec2 at;
    bool hold;  // a pad or slider, held rather than tapped
};

class Monkey {
  public:
    Monkey(ScenarioRunner::Context& ctx, std::uint32_t seed, double stuckSeconds)
        : ctx_(ctx),
          engine_(ctx.engine()),
          random_(seed),
          stuckSeconds_(stuckSeconds),
          ui_(engine_) {
        ui_.setScreenSize(kScreen);
        // The engine is handed the address of ui_, so this object must stay where it is until the
        // destructor takes the system out again.
        engine_.addSystem(&ui_);
    }
    ~Monkey() {
        engine_.input().clearSource(kSource);
        engine_.removeSystem(&ui_);
    }

    std::string play(double seconds) {
        const double start = now();
        // Counts from the start, so a screen with nothing to press at the outset gets the full
        // allowance too. If something could last be pressed at 100 s and the limit is 60, play
        // fails at the first look after 160 s. Until then the random actions go on and may free
        // the screen.
        double lastPressable = start;
        while (now() - start < seconds) {
            // Comes before the look at the screen, so that the targets are those of the reopened
            // game.
            restartAfterQuit();
            const std::vector<Target> targets = pressable();
            if (!targets.empty())
                lastPressable = now();
            else if (now() - lastPressable > stuckSeconds_)
                return fmt::format(
                    "stuck: nothing could be pressed for {:.0f} s in scene \"{}\" (time scale {}; "
                    "on screen: {})",
                    now() - lastPressable, engine_.scenes().activeSceneName(),
                    engine_.time().timeScale(), onScreen());
            act(targets);
        }
        return {};
    }

  private:
    double now() const { return engine_.time().realtimeSinceStartup(); }
    double uniform(double from, double to) {
        return std::uniform_real_distribution<double>(from, to)(random_);
    }
    // Gives an index from 0 to count - 1. The count must be at least 1: zero would wrap round to
    // the largest size and give an index far outside the list.
    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }

    void note(const std::string& what) {
        Log::info(fmt::format("monkey at {:.1f} s: {}", now(), what));
    }

    // Laid out afresh: the frame's own layout points at objects that its scene switch may have
    // freed since.
    std::vector<Target> pressable() {
        std::vector<Target> out;
        UiLayout layout;
        layout.build(engine_.scenes(), kScreen);
        // A control counts only if the hit at its centre is that same control, so one covered
        // there by something else is left out, as is one that is disabled or has no rectangle in
        // this layout.
        auto consider = [&](Component& c, bool hold, auto matches) {
            const UiRect* rect = layout.rectOf(c.object());
            if (!rect || !c.enabled())
                return;
            const UiLayout::Hit hit = layout.hitTest(rect->centre());
            if (matches(hit))
                out.push_back({&c.object(), rect->centre(), hold});
        };
        for (Button* b : engine_.scenes().findAll<Button>()) {
            if (b->interactable)
                consider(*b, false, [b](const UiLayout::Hit& h) { return h.button == b; });
        }
        for (HoldButton* h : engine_.scenes().findAll<HoldButton>())
            consider(*h, true, [h](const UiLayout::Hit& hit) { return hit.hold == h; });
        for (Slider* s : engine_.scenes().findAll<Slider>())
            consider(*s, true, [s](const UiLayout::Hit& hit) { return hit.slider == s; });
        return out;
    }

    // What a player would see: the screens shown and what lies on top in the middle.
    std::string onScreen() {
        UiLayout layout;
        layout.build(engine_.scenes(), kScreen);
        std::string shown;
        for (Canvas* canvas : engine_.scenes().findAll<Canvas>()) {
            for (std::size_t i = 0; i < canvas->object().childCount(); ++i) {
                const SceneObject* child = canvas->object().child(i);
                if (child->activeInHierarchy())
                    shown += (shown.empty() ? "" : ", ") + child->path();
            }
        }
        const UiLayout::Hit middle = layout.hitTest(kScreen * 0.5f);
        return fmt::format("{}; in the middle: {}", shown.empty() ? "no screen" : shown,
                           middle ? middle.object->path() : std::string("nothing"));
    }

    // One roll chooses the action: 55% a target, 10% a random spot, 15% axes, 8% back, 3% a scene
    // load, and the remaining 9% just lets time pass. Without targets, a roll below 0.55 falls
    // through to the next case, so random spots then take 65%.
    void act(const std::vector<Target>& targets) {
        const double roll = uniform(0, 1);
        if (roll < 0.55 && !targets.empty()) {
            const Target& t = targets[pick(targets.size())];
            // Noted before the press, because the press runs frames in which the object may be
            // freed.
            note("press " + t.object->path());
            return press(t.at, t.hold ? uniform(0.2, 3.0) : uniform(0.05, 0.3));
        }
        if (roll < 0.65) {
            const glm::vec2 at{uniform(0, kScreen.x), uniform(0, kScreen.y)};
            note(fmt::format("press at ({:.0f}, {:.0f})", at.x, at.y));
            return press(at, uniform(0.05, 1.0));
        }
        if (roll < 0.80)
            return holdAxes(uniform(0.5, 4.0));
        if (roll < 0.88) {
            note("back");
            engine_.input().pressBack();
            return ctx_.runFrames(1);
        }
        if (roll < 0.91)
            return loadRandomScene();
        ctx_.runSeconds(uniform(0.5, 5.0));
    }

    // A frame runs after the touch and another after the release, so play gets to see each of them
    // even when the hold is short. The finger lifts at the point it first touched, wherever it
    // wandered.
    void press(glm::vec2 at, double holdSeconds) {
        ui_.pointerDown(kFinger, at);
        ctx_.runFrames(1);
        // A finger held on a slider or pad may wander a little.
        ui_.pointerMove(kFinger, at + glm::vec2(uniform(-40, 40), uniform(-40, 40)));
        ctx_.runSeconds(holdSeconds);
        ui_.pointerUp(kFinger, at);
        ctx_.runFrames(1);
    }

    void holdAxes(double seconds) {
        std::string held;
        // One to three draws, in which the same axis may come up twice. pick(3) gives 0, 1 or 2,
        // so each value is -1, 0 or 1.
        const std::size_t count = 1 + pick(3);
        for (std::size_t i = 0; i < count; ++i) {
            const char* axis = kAxes[pick(kAxes.size())];
            const float value = static_cast<float>(pick(3)) - 1.f;  // full strength, or none
            engine_.input().setAxis(kSource, axis, value);
            held += fmt::format(" {} {}", axis, value);
        }
        note("hold" + held);
        ctx_.runSeconds(seconds);
        engine_.input().clearSource(kSource);
    }

    // The first scene of the build runs once, at the start of the app (consent, splash), so only
    // the scenes the game itself loads later are loaded at random.
    void loadRandomScene() {
        // Frozen play (a dialog open) is left by the dialog's own buttons, which resume it; a load
        // from under them would keep the freeze into a scene that never meant to have it.
        const auto& build = engine_.scenes().buildList();
        if (build.size() < 2 || engine_.time().timeScale() < 1.f)
            return;
        // Leaves out index 0: in a build of 4 scenes, pick(3) gives 0 to 2, hence index 1 to 3.
        // The size test above also keeps pick from getting a count of 0.
        const std::string scene = build[1 + pick(build.size() - 1)];
        // Stored before the load, so that the level is already set when the scene starts.
        if (scene == "Gameplay")
            Prefs::setInt("LevelNo", static_cast<int>(1 + pick(10)));
        note(fmt::format("load scene \"{}\" (level {})", scene, Prefs::getInt("LevelNo")));
        engine_.scenes().loadScene(scene);
        ctx_.runFrames(2);
    }

    void restartAfterQuit() {
        if (!engine_.quitRequested())
            return;
        // The player opens the game again; the start-up screens were seen at the first start.
        note("the game quit; back to the menu as the game is opened again");
        // Left set, the request would send play back to the menu on every round.
        engine_.clearQuitRequest();
        engine_.scenes().loadScene(engine_.scenes().buildList().size() > 1 ? 1 : 0);
        ctx_.runFrames(2);
    }

    ScenarioRunner::Context& ctx_;
    // Must stay declared before ui_, which is constructed from it: members are initialised in the
    // order of declaration.
    Engine& engine_;
    std::mt19937 random_;
    double stuckSeconds_;
    UiSystem ui_;
};

std::string stepMonkey(const Json& s, ScenarioRunner::Context& ctx) {
    const Json& m = s["monkey"];
    // The object test goes first because value() throws on other JSON types. A missing seed turns
    // into null and is refused like one of the wrong type; -3 and 1.5 are refused as well.
    if (!m.is_object() || !m.value("seed", Json()).is_number_unsigned() ||
        !m.value("seconds", Json()).is_number())
        return "\"monkey\" takes { \"seed\": n, \"seconds\": s, \"stuckSeconds\": s }";
    if (m["seconds"].get<double>() < 0 || m["seconds"].get<double>() > 86400)
        return "\"monkey\" plays from 0 to 86400 seconds";
    const auto seed = m["seed"].get<std::uint32_t>();
    Monkey monkey(ctx, seed, m.value("stuckSeconds", 60.0));
    const std::string problem = monkey.play(m["seconds"].get<double>());
    // The seed goes in front of the problem, so the failing run can be repeated from the message
    // alone.
    return problem.empty() ? "" : fmt::format("seed {}: {}", seed, problem);
}

}  // namespace

void registerMonkeyStep() {
    ScenarioRunner::registerStep("monkey", stepMonkey);
}

}  // namespace engine
