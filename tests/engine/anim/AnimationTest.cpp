/*
 * Exercises animation clips, state-machine controllers, the by-name clip player and timelines on
 * objects of a live engine. Nearly all the data is inline JSON: where a controller or timeline
 * names a clip, a small loader function hands back an inline one, and just two clips come from the
 * asset folder. Most tests call step() themselves so that every time is exact, while two let the
 * engine run frames. Worker counts the calls made by clip events and Blink counts state entries
 * and exits; the fixture registers both, because the JSON reaches them by name.
 */
#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/io/JsonFile.h"
#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

Json parse(const char* text) {
    std::string error;
    auto j = parseJsonText(text, "test", error);
    EXPECT_TRUE(j) << error;
    return *j;
}

// A clip that does not load is recorded as a failure with the loader's reason, and the caller gets
// a null pointer.
std::shared_ptr<AnimationClip> clip(const char* text) {
    std::string error;
    auto c = AnimationClip::fromJson(parse(text), error);
    EXPECT_TRUE(c) << error;
    return c;
}

// A worker whose pick-up animation calls back at the moment the hand closes.
class Worker : public Component {
  public:
    int picks = 0;
    void PickCement() { ++picks; }
    // The registered name is what a clip's "method" is matched against; renaming the C++ method
    // alone would not change what the JSON must say.
    static void describe(ClassBuilder<Worker>& c) { c.method("PickCement", &Worker::PickCement); }
};

// Counts the times its state begins and ends, and says which animator told it.
class Blink : public StateMachineBehaviour {
  public:
    // Filled from the behaviour's JSON through describe(), which shows that fields given to a
    // behaviour arrive.
    int times = 0;
    int entered = 0, left = 0;
    // Set on entry only, so it names the animator that last began the state.
    Animator* heardFrom = nullptr;
    void onStateEnter(Animator& a) override {
        ++entered;
        heardFrom = &a;
    }
    void onStateExit(Animator&) override { ++left; }
    static void describe(ClassBuilder<Blink>& c) { c.field("times", &Blink::times); }
};

class Anim : public ::testing::Test {
  protected:
    // Runs before each test, since a controller that names Blink, or an event that names
    // PickCement, needs the class registered by the time it is used.
    void SetUp() override {
        registerEngineComponents();
        Registry::global().add<Worker>("Worker");
        Registry::global().add<Blink>("Blink");
    }
    // At the default step of 0.02 s, 50 calls make one second of game time.
    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i)
            engine.runFrame(dt);
    }
    Engine engine;
};

}  // namespace

// An objective step activates the fade, reads the state's length at once and waits that long.
TEST_F(Anim, TheLengthOfTheCurrentStateDrivesAWait) {
    auto& fade = scenes().createObject("Fade In");
    // Starts switched off, so that the routine's setActive(true) is what sets the animation going.
    fade.setActive(false);
    auto* image = fade.addComponent<Image>();
    auto* animator = fade.addComponent<Animator>();
    animator->clip = engine.assets().load<AnimationClip>("animations/fade_in");
    ASSERT_TRUE(animator->clip);
    animator->speed = 1.f;

    auto& step = scenes().createObject("Step");
    auto* holder = step.addComponent<Worker>();
    bool waited = false;
    float length = 0.f;
    // The lambda captures nothing and takes references as parameters on purpose: a coroutine keeps
    // its parameters in its own frame, but captures live in the lambda object, which is gone once
    // this statement ends and the routine is still waiting.
    holder->startRoutine([](SceneObject& fade, bool& waited, float& length) -> Routine {
        fade.setActive(true);
        // Read in the same breath as the activation, with no frame in between, so the animator
        // must already be in its state by then.
        length = fade.getComponent<Animator>()->currentStateLength(0);
        co_await WaitSeconds{length};
        waited = true;
    }(fade, waited, length));
    // The length is already known here because startRoutine() runs the routine up to its first
    // co_await before it returns.
    EXPECT_FLOAT_EQ(length, 1.f);
    EXPECT_FLOAT_EQ(image->color.a, 1.f);  // posed at its start the moment it is switched on
    frames(25);                            // 0.5 s
    EXPECT_FALSE(waited);
    // The fade goes from 1 to 0 in one second, about 0.02 per frame, so the tolerance forgives
    // being two frames off.
    EXPECT_NEAR(image->color.a, 0.5f, 0.05f);
    // 51 frames in all make 1.02 s, one frame beyond the wait, so rounding in the summed frame
    // times cannot decide the result.
    frames(26);
    EXPECT_TRUE(waited);
    EXPECT_FLOAT_EQ(image->color.a, 0.f);
}

TEST_F(Anim, TriggersAndBoolsSwitchStatesAndClipEventsCallMethodsByName) {
    std::string error;
    auto controller = AnimatorController::fromJson(
        parse(R"({
          "parameters": [ { "name": "PickObject", "type": "trigger" }, { "name": "Vibrate", "type": "bool" } ],
          "states": [ { "name": "Idle", "loop": true, "length": 2 },
                      { "name": "Pick", "clip": "pick" },
                      { "name": "Shake", "loop": true, "length": 0.25 } ],
          "transitions": [ { "from": "Idle", "to": "Pick", "conditions": [ { "parameter": "PickObject" } ] },
                           { "from": "Pick", "to": "Idle", "exitTime": true },
                           { "from": "any", "to": "Shake", "conditions": [ { "parameter": "Vibrate" } ] },
                           { "from": "Shake", "to": "Idle", "conditions": [ { "parameter": "Vibrate", "value": false } ] } ] })"),
        [](const std::string&, std::string&) {
            // The loader ignores the path, as Pick is the only state that names a clip. Pick takes
            // its length of 1.5 s from here, while the other two states state theirs in the JSON.
            return clip(
                R"({ "length": 1.5, "events": [ { "time": 0.6, "method": "PickCement" } ] })");
        },
        error);
    ASSERT_TRUE(controller) << error;

    auto& o = scenes().createObject("Worker");
    auto* worker = o.addComponent<Worker>();
    auto* animator = o.addComponent<Animator>();
    animator->controller = controller;
    // Called by hand because the controller was assigned after the component was added. No default
    // state is named, so the animator starts in Idle, the first in the list.
    animator->onEnable();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 2.f);

    animator->setTrigger("PickObject");
    // A step of zero takes the transition without moving the new state's clock, so the times below
    // count from the start of Pick.
    animator->step(0.f);
    EXPECT_EQ(animator->currentStateName(), "Pick");
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 1.5f);
    animator->step(0.5f);
    EXPECT_EQ(worker->picks, 0);
    // Moves the clip from 0.5 s to 0.7 s, across the event at 0.6 s.
    animator->step(0.2f);
    EXPECT_EQ(worker->picks, 1);  // once, at 0.6 s
    // 0.7 s plus 1 s runs past the clip's 1.5 s, so the exitTime transition fires within this
    // step. Were the trigger still set, Idle would lead straight back to Pick.
    animator->step(1.0f);
    EXPECT_EQ(worker->picks, 1);
    EXPECT_EQ(animator->currentStateName(), "Idle");  // played out, and the trigger was used up

    animator->setBool("Vibrate", true);
    // Shake is reached from "any", so this transition does not depend on Idle being the current
    // state.
    animator->step(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Shake");
    animator->setBool("Vibrate", false);
    animator->step(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

// A person's clips play on its model, a child of the person: the person hears the clip's calls,
// and the model's own component, when it has one, comes first.
TEST_F(Anim, AClipEventGoesToTheNearestObjectUpTheTreeThatHasTheMethod) {
    auto pick = clip(R"({ "length": 1, "events": [ { "time": 0.5, "method": "PickCement" } ] })");
    auto& person = scenes().createObject("Worker");
    auto* worker = person.addComponent<Worker>();
    auto& model = scenes().createObject("Model");
    model.setParent(&person);
    // The range from 0 to 0.6 s covers the event at 0.5 s. The model has no Worker yet, so the
    // call has to climb to its parent.
    pick->fireEvents(model, 0.f, 0.6f);
    EXPECT_EQ(worker->picks, 1);

    auto* own = model.addComponent<Worker>();
    // Both objects now have the method. The parent's count staying at 1 shows that the search ends
    // at the first match and does not call everyone on the way up.
    pick->fireEvents(model, 0.f, 0.6f);
    EXPECT_EQ(own->picks, 1);
    EXPECT_EQ(worker->picks, 1);
}

// A walker's animator: its speed picks the state, the walk keeps pace with the feet, and each
// change blends over a fifth of a second instead of snapping the legs.
TEST_F(Anim, AFloatParameterSwitchesStatesThatBlendInAndKeepPace) {
    std::string error;
    auto controller = AnimatorController::fromJson(
        parse(R"({
          "parameters": [ { "name": "Speed", "type": "float" } ],
          "states": [ { "name": "Idle", "clip": "idle", "loop": true },
                      { "name": "Walk", "clip": "walk", "loop": true, "speed": 0.5, "speedParameter": "Speed" } ],
          "transitions": [ { "from": "Idle", "to": "Walk", "duration": 0.2, "conditions": [ { "parameter": "Speed", "greater": 0.2 } ] },
                           { "from": "Walk", "to": "Idle", "duration": 0.2, "conditions": [ { "parameter": "Speed", "less": 0.1 } ] } ] })"),
        [](const std::string& path, std::string&) {
            // Each clip holds the leg at one fixed angle, 0 degrees for idle and 40 for walk, so
            // the measured angle depends only on how far the blend has come and not on the time
            // within a clip.
            return path == "idle" ? clip(R"({ "length": 2, "loop": true, "curves": [
                                        { "path": "Leg", "property": "rotation", "keys": [[0, 0, 0, 0], [2, 0, 0, 0]] } ] })")
                                  : clip(R"({ "length": 1, "loop": true, "curves": [
                                        { "path": "Leg", "property": "rotation", "keys": [[0, 40, 0, 0], [1, 40, 0, 0]] } ] })");
        },
        error);
    ASSERT_TRUE(controller) << error;
    auto& o = scenes().createObject("Walker");
    auto& leg = scenes().createObject("Leg", &o);
    auto* animator = o.addComponent<Animator>();
    animator->controller = controller;
    animator->onEnable();
    // Gives the size of the leg's whole rotation without its direction, which is enough here
    // because the leg turns about a single axis.
    auto legAngle = [&] { return glm::degrees(glm::angle(leg.transform().localRotation())); };

    // 0.15 is not above 0.2, which Walk needs, nor below 0.1, which Idle needs. The gap keeps a
    // speed that wavers around one threshold from flipping the state back and forth.
    animator->setFloat("Speed", 0.15f);  // between the two thresholds: stays
    animator->step(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->setFloat("Speed", 3.f);
    // The state changes at once, but no time has passed and the blend has no weight yet, so the
    // leg is still at the idle angle.
    animator->step(0.f);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    EXPECT_NEAR(legAngle(), 0.f, 0.1f);
    animator->step(0.1f);
    EXPECT_NEAR(legAngle(), 20.f, 0.5f);                      // half way through the blend
    EXPECT_NEAR(animator->currentStateTime(), 0.15f, 1e-4f);  // 0.1 s at 0.5 x 3
    animator->step(0.1f);
    EXPECT_NEAR(legAngle(), 40.f, 0.1f);

    animator->setFloat("Speed", 0.f);
    // 0.05 s is a quarter of the 0.2 s blend, so the leg has come a quarter of the way from 40
    // degrees back to 0, which leaves 30.
    animator->step(0.05f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_NEAR(legAngle(), 30.f, 0.5f);
    // 0.25 s since the change is longer than the blend, so only the idle pose is left.
    animator->step(0.2f);
    EXPECT_NEAR(legAngle(), 0.f, 0.1f);
}

TEST_F(Anim, BadControllersNameWhatIsWrong) {
    // Each pair is a faulty controller and a piece of the message it must give. The pieces name
    // the offending state, parameter or field where they can, so a message that merely says the
    // file is bad would not pass.
    const std::pair<const char*, const char*> cases[] = {
        {R"({ "states": [] })", "at least one state"},
        {R"({ "states": [ { "name": "A" } ], "defaultState": "B" })", "default state \"B\""},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "to": "C" } ] })",
         "does not exist"},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "to": "A", "conditions": [ { "parameter": "Go" } ] } ] })",
         "no parameter \"Go\""},
        {R"({ "states": [ { "name": "A", "behaviours": [ { "type": "Blinky" } ] } ] })",
         "state \"A\": no state behaviour class \"Blinky\""},
        {R"({ "states": [ { "name": "A", "behaviours": [ { "type": "Animator" } ] } ] })",
         "\"Animator\" is a component of objects, not a state behaviour"},
        {R"({ "states": [ { "name": "A", "behaviours": [ { "type": "Blink", "time": 2 } ] } ] })",
         "Blink has no field \"time\""},
        {R"({ "states": [ { "name": "A", "behaviours": [ { "type": "Blink", "times": "two" } ] } ] })",
         "Blink.times: expected a whole number"},
        {R"({ "parameters": [ { "name": "Speed", "type": "number" } ], "states": [ { "name": "A" } ] })",
         "bool, trigger or float"},
        {R"({ "parameters": [ { "name": "Speed", "type": "float" } ], "states": [ { "name": "A" } ],
              "transitions": [ { "to": "A", "conditions": [ { "parameter": "Speed" } ] } ] })",
         "\"Speed\" is compared with \"greater\" or \"less\""},
        {R"({ "parameters": [ { "name": "Go", "type": "bool" } ], "states": [ { "name": "A" } ],
              "transitions": [ { "to": "A", "conditions": [ { "parameter": "Go", "less": 1 } ] } ] })",
         "\"Go\" is compared with \"value\""},
        {R"({ "states": [ { "name": "A", "speedParameter": "Pace" } ] })", "no parameter \"Pace\""},
    };
    for (auto [text, says] : cases) {
        std::string error;
        // No clip loader is needed because none of these controllers names a clip.
        EXPECT_FALSE(AnimatorController::fromJson(parse(text), nullptr, error));
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
    std::string error;
    // Clips are checked in the same way: a curve on an unknown property makes the load fail and is
    // not skipped.
    EXPECT_FALSE(AnimationClip::fromJson(
        parse(R"({ "curves": [ { "property": "wobble", "keys": [[0, 1]] } ] })"), error));
    EXPECT_NE(error.find("unknown property \"wobble\""), std::string::npos);
}

// A state's behaviours hear it begin and end: entering at the start, leaving on a transition,
// and leaving when the animator starts over in its default state.
TEST_F(Anim, StateBehavioursHearTheirStateBeginAndEnd) {
    std::string error;
    auto controller =
        AnimatorController::fromJson(parse(R"({ "parameters": [ { "name": "Go", "type": "bool" } ],
          "states": [ { "name": "Rest", "loop": true, "length": 1, "behaviours": [ { "type": "Blink", "times": 3 } ] },
                      { "name": "Run", "loop": true, "length": 1 } ],
          "transitions": [ { "from": "Rest", "to": "Run", "conditions": [ { "parameter": "Go" } ] },
                           { "from": "Run", "to": "Rest", "conditions": [ { "parameter": "Go", "value": false } ] } ] })"),
                                     nullptr, error);
    ASSERT_TRUE(controller) << error;
    // The behaviour belongs to the controller's state, and the counts are read from that object
    // directly. The cast gives null if the JSON type name produced some other class.
    auto* blink = dynamic_cast<Blink*>(controller->state("Rest")->behaviours.at(0).get());
    ASSERT_TRUE(blink);
    EXPECT_EQ(blink->times, 3);

    auto* animator = scenes().createObject("Runner").addComponent<Animator>();
    animator->controller = controller;
    // Enters Rest, the first state, and with it calls the behaviour for the first time.
    animator->onEnable();
    EXPECT_EQ(blink->entered, 1);
    EXPECT_EQ(blink->heardFrom, animator);
    animator->setBool("Go", true);
    animator->step(0.1f);
    EXPECT_EQ(blink->left, 1);
    animator->setBool("Go", false);
    animator->step(0.1f);
    EXPECT_EQ(blink->entered, 2);
    // Starting over leaves the current state before entering the default one, even though both are
    // Rest here: exits go from 1 to 2 and entries from 2 to 3.
    animator->onEnable();
    EXPECT_EQ(blink->left, 2);
    EXPECT_EQ(blink->entered, 3);
}

TEST_F(Anim, LegacyPlayerPlaysByNameAndJumpsToATime) {
    auto& animal = scenes().createObject("Giraffe");
    auto* animation = animal.addComponent<Animation>();
    animation->clip = engine.assets().load<AnimationClip>("animations/pulse");
    // Only added to the list and not assigned to `clip`, so it must not start by itself;
    // play("swim") below finds it by its name.
    animation->clips.push_back(clip(R"({ "name": "swim", "length": 1, "loop": true,
        "curves": [ { "property": "position", "keys": [[0, 0, 0, 0], [1, 0, -1, 0]] } ] })"));
    // One frame lets the component start its default clip without being asked to.
    frames(1);
    ASSERT_TRUE(animation->isPlaying());
    EXPECT_EQ(animation->playingClip()->name, "pulse");

    animation->setTime(31.f);  // 31 s into a 2 s loop is 1 s: the peak of the pulse
    EXPECT_NEAR(animal.transform().localScale().x, 1.3f, 1e-4f);

    // An unknown name is reported by the return value.
    EXPECT_FALSE(animation->play("fly"));
    EXPECT_TRUE(animation->play("swim"));
    // swim starts from its own beginning, not from the 31 s set on the clip before: after 0.5 s of
    // a one-second move from 0 to -1 the height is -0.5.
    animation->step(0.5f);
    EXPECT_NEAR(animal.transform().localPosition().y, -0.5f, 1e-4f);
}

TEST_F(Anim, TimelineReportsItsDurationActivatesObjectsAndStopsAtTheEnd) {
    auto& cutscene = scenes().createObject("Intro");
    auto& shot = scenes().createObject("Shot 2", &cutscene);
    auto& camera = scenes().createObject("Camera", &cutscene);
    shot.setActive(false);
    std::string error;
    auto timeline = Timeline::fromJson(
        parse(R"({ "duration": 6.5, "tracks": [
            { "type": "activation", "target": "Shot 2", "start": 2, "end": 4 },
            { "type": "animation", "target": "Camera", "clip": "fly", "start": 1 } ] })"),
        [](const std::string&, std::string&) {
            // Two seconds long and started at 1 s on the timeline, so it plays from 1 s to 3 s and
            // moves the camera 5 units a second along z.
            return clip(
                R"({ "length": 2, "curves": [ { "property": "position", "keys": [[0, 0, 0, 0], [2, 0, 0, 10]] } ] })");
        },
        error);
    ASSERT_TRUE(timeline) << error;
    auto* player = cutscene.addComponent<TimelinePlayer>();
    player->timeline = timeline;
    player->play();
    EXPECT_DOUBLE_EQ(player->duration(), 6.5);

    // At 2.5 s the shot is inside its window of 2 to 4 s, and the camera's clip is 1.5 s in, which
    // gives 7.5 of its 10 units.
    player->step(2.5);
    EXPECT_TRUE(shot.activeSelf());
    EXPECT_NEAR(camera.transform().localPosition().z, 7.5f, 1e-4f);
    // At 4.5 s the shot's window has closed. The camera's clip ended at 3 s, yet the camera keeps
    // the last pose and does not fall back to its start.
    player->step(2.0);
    EXPECT_FALSE(shot.activeSelf());
    EXPECT_NEAR(camera.transform().localPosition().z, 10.f, 1e-4f);
    EXPECT_TRUE(player->playing());
    // 4.5 s plus 2.1 s is 6.6 s, just beyond the stated duration of 6.5 s.
    player->step(2.1);
    EXPECT_FALSE(player->playing());

    // Without a stated duration it lasts until the last track ends.
    auto open = Timeline::fromJson(
        parse(
            R"({ "tracks": [ { "type": "activation", "target": "x", "start": 1, "end": 3.25 } ] })"),
        nullptr, error);
    ASSERT_TRUE(open);
    EXPECT_DOUBLE_EQ(open->duration, 3.25);
}

// A blast's cut-scene takes away the rocks beside it and leaves the rubble: "../" paths go up.
TEST_F(Anim, TimelineTargetsCanBeSiblingsOfItsObject) {
    auto& site = scenes().createObject("Blast Site");
    auto& rocks = scenes().createObject("Rocks", &site);
    auto& rubble = scenes().createObject("Rubble", &site);
    auto& blast = scenes().createObject("Blast", &site);
    rubble.setActive(false);
    std::string error;
    // The last track aims at an object that does not exist; the timeline must still load and the
    // other tracks must still work. The window of Rubble runs to 100 s, far beyond the duration of
    // 10 s, so it never closes during play.
    auto timeline = Timeline::fromJson(parse(R"({ "duration": 10, "tracks": [
            { "type": "activation", "target": "../Rocks", "start": 0, "end": 2 },
            { "type": "activation", "target": "../Rubble", "start": 2, "end": 100 },
            { "type": "activation", "target": "../../Nowhere", "start": 0, "end": 100 } ] })"),
                                       nullptr, error);
    ASSERT_TRUE(timeline) << error;
    auto* player = blast.addComponent<TimelinePlayer>();
    player->timeline = timeline;
    player->play();
    player->step(1.9);
    EXPECT_TRUE(rocks.activeSelf());
    EXPECT_FALSE(rubble.activeSelf());
    // One step leaps from 1.9 s to 10.9 s, over the switch at 2 s and past the end. Both changes
    // must still take effect, so tracks cannot rely on a step landing inside their window.
    player->step(9.0);
    EXPECT_FALSE(rocks.activeSelf());
    EXPECT_TRUE(rubble.activeSelf()) << "stays once the cut-scene is over";
    EXPECT_FALSE(player->playing());
}
