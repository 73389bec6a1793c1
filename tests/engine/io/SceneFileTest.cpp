/*
 * Checks how scene files become live objects: one test loads a good scene built from prefabs and
 * compares the result, the other loads a series of broken scenes and reads the log. Small classes
 * are registered by name so that the JSON can use them, and their describe functions decide which
 * fields and methods a file can reach. Registration comes first, then an Engine is made on an
 * asset folder, and only then is a scene loaded by name through scenes(). The registry and the log
 * are global, so the second test clears the log before each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "engine/reflect/CallList.h"
#include "engine/reflect/Registry.h"
#include "tests/support/AssetFolder.h"

namespace engine {
namespace {

// A target for references and calls. `full` is not listed in describe, so a scene file cannot set
// it as a field, and a true value shows that Fill was called. `level` can come from the file or
// from SetLevel.
class TestGauge : public Component {
  public:
    int level = 0;
    bool full = false;
    void SetLevel(int value) { level = value; }
    void Fill() { full = true; }
    static void describe(ClassBuilder<TestGauge>& c) {
        c.field("level", &TestGauge::level);
        c.method("SetLevel", &TestGauge::SetLevel);
        c.method("Fill", &TestGauge::Fill);
    }
};

// Has one field for each kind of value the tests load: numbers, text, vector, colour, list, object
// reference, component reference and call list. A new kind of field needs a member here and a line
// in describe, or the loader reports it as unknown.
class TestMachine : public Component {
  public:
    int speed = 0;
    float wait = 0.f;
    std::string title;
    glm::vec3 offset{0.f};
    Color tint;
    std::vector<int> levels;
    Ref<SceneObject> target;
    Ref<TestGauge> gauge;
    CallList onDone;
    // A plain pointer kept out of describe: Aim is what sets it, so it stays null until a call
    // with an object argument has run.
    SceneObject* aimedAt = nullptr;

    void Aim(SceneObject* at) { aimedAt = at; }
    static void describe(ClassBuilder<TestMachine>& c) {
        // The names given here are the JSON keys. The unknown-field case looks for the text
        // "speed, wait" in the error, so these two must stay next to each other in this order.
        c.field("speed", &TestMachine::speed);
        c.field("wait", &TestMachine::wait);
        c.field("title", &TestMachine::title);
        c.field("offset", &TestMachine::offset);
        c.field("tint", &TestMachine::tint);
        c.field("levels", &TestMachine::levels);
        c.field("target", &TestMachine::target);
        c.field("gauge", &TestMachine::gauge);
        c.field("onDone", &TestMachine::onDone);
        c.method("Aim", &TestMachine::Aim);
    }
};

// Registered like the others but not derived from Component, so naming it as a component of an
// object must be refused with a message of its own, different from the one for an unknown class.
class TestStateBehaviour : public StateMachineBehaviour {
  public:
    static void describe(ClassBuilder<TestStateBehaviour>&) {}
};

// Both tests call this first, so each can run alone. When they run in one process the same names
// are added twice, which add has to accept. The strings are what a file writes under "type".
void registerClasses() {
    Registry::global().add<TestStateBehaviour>("TestStateBehaviour");
    Registry::global().add<TestGauge>("TestGauge");
    Registry::global().add<TestMachine>("TestMachine");
}

// Takes a path from a root object down, such as "Excavator/Arm". The object must exist and carry a
// TestMachine, since a returned reference has no way to say "none".
TestMachine& machineAt(const char* path) {
    SceneObject* o = scenes().find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->getComponent<TestMachine>();
}

TEST(SceneFile, PrefabInstancesOverridesReferencesAndCallsLoadAndBind) {
    registerClasses();
    // Echo is off only while loading. The lines are still collected, and the failure message below
    // is built from them.
    Log::setEcho(false);
    Engine engine(Engine::Options{PARKBUILDER_TEST_DIR "/engine/io/assets"});
    auto& sound = scenes().createObject("Sound");  // kept across loads, found with "/"
    // Must come before the load: a path starting with "/" binds to objects kept across loads, and
    // Listener's "/" reference points at this one. Without the mark that reference would be an
    // error, as the "/Still here" case of the next test shows.
    scenes().dontDestroyOnLoad(sound);
    const bool loaded = scenes().loadSceneNow("PrefabPark");
    // Switched back before the assertion, because a failed ASSERT leaves the test at once and the
    // setting is global.
    Log::setEcho(true);
    // The lambda runs only if the load failed. It joins the log into one text, so the test output
    // shows why the file was refused.
    ASSERT_TRUE(loaded) << [] {
        std::string all;
        for (const auto& l : Log::lines())
            all += l.text + "\n";
        return all;
    }();

    SceneObject* excavator = scenes().find("Excavator");
    ASSERT_NE(excavator, nullptr);
    EXPECT_EQ(excavator->transform().localPosition(), glm::vec3(0, 0, 12));
    EXPECT_EQ(excavator->childCount(), 4u) << "Panel, Arm, Wheel and the added Driver";

    // Paths are those of the finished scene, after instances were renamed and children added.
    // Excavator and Digger have the same parts, so comparing them shows that an override stays in
    // its own instance: Arm has speed 30 in one and 2 in the other. A speed of 0 is simply the
    // member's default.
    struct Case {
        const char* object;
        int speed;
        const char* target;  // path of what `target` points at
    } cases[] = {
        {"Excavator", 1, "Excavator"},                // "" in a prefab is its root
        {"Excavator/Arm", 30, "Excavator/Wheel"},     // override with a "./" path
        {"Excavator/Wheel", 5, "Excavator/Wheel"},    // nested prefab, renamed by its instance
        {"Excavator/Driver", 0, "Excavator/Arm"},     // a child added to the instance
        {"Excavator/Wheel/Hub", 0, "Excavator/Arm"},  // added to an instance inside a prefab
        {"Digger", 1, "Digger"},
        {"Digger/Arm", 2, "Digger/Panel"},  // the second copy points into itself
        {"Listener", 0, "Sound"},           // "/" looks in the loaded scenes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        TestMachine& m = machineAt(c.object);
        EXPECT_EQ(m.speed, c.speed);
        // Checked before the comparison, since an unbound target and a path that finds nothing
        // could both be null and would then compare equal.
        ASSERT_TRUE(m.target);
        EXPECT_EQ(m.target.get(), scenes().find(c.target));
    }
    EXPECT_EQ(machineAt("Excavator").title, "Big digger");
    // The two wheels keep separate lists: a single 9 here against 1, 2, 3 in Digger's. A shared
    // list, or one that was appended to, would fail one of these lines.
    EXPECT_EQ(machineAt("Excavator/Wheel").levels, (std::vector<int>{9}));
    EXPECT_EQ(machineAt("Digger/Wheel").levels, (std::vector<int>{1, 2, 3}));
    // A reference to a component is written as the path of its object, and the loader binds it to
    // the component of the field's type found there.
    EXPECT_EQ(machineAt("Excavator").gauge.get(),
              scenes().find("Excavator/Panel")->getComponent<TestGauge>());
    EXPECT_EQ(machineAt("Digger/Wheel").gauge.get(),
              scenes().find("Digger/Panel")->getComponent<TestGauge>())
        << "an override inside a prefab reads paths from that prefab's root";
    EXPECT_EQ(machineAt("Excavator/Driver").gauge.get(),
              scenes().find("Excavator/Panel")->getComponent<TestGauge>());
    // This gauge sits on the root and is a different one from Panel's, which the calls further
    // down change.
    EXPECT_EQ(excavator->getComponent<TestGauge>()->level, 4)
        << "a component added to the instance";
    // Digger is switched off, yet find still reaches it and its children, which the checks above
    // rely on.
    EXPECT_FALSE(scenes().find("Digger")->activeSelf());
    // An override of an object inside the instance: switched off and sized.
    EXPECT_FALSE(scenes().find("Excavator/Wheel/Hub")->activeSelf());
    EXPECT_EQ(scenes().find("Excavator/Wheel/Hub")->transform().localScale(), glm::vec3(2.f));
    // The same Hub in the other instance keeps its own state, so the override did not leak into
    // it.
    EXPECT_TRUE(scenes().find("Digger/Wheel/Hub")->activeSelf());

    TestMachine& button = machineAt("Canvas/Dig");
    // The component is loaded disabled. Its call list still works, because invoke is called on it
    // directly.
    EXPECT_FALSE(button.enabled());
    EXPECT_EQ(button.object().tag(), "Button");
    ASSERT_EQ(button.onDone.calls.size(), 3u);
    // Each check below shows the effect of one call: SetLevel with the number 3 on Panel's gauge,
    // Fill without an argument on Excavator's, and Aim with an object as its argument.
    button.onDone.invoke();
    EXPECT_EQ(scenes().find("Excavator/Panel")->getComponent<TestGauge>()->level, 3);
    EXPECT_TRUE(excavator->getComponent<TestGauge>()->full);
    EXPECT_EQ(machineAt("Digger/Arm").aimedAt, scenes().find("Canvas"));
}

// Every kind of mistake in a scene file is reported with where it is: the file, the object path,
// the component and the field.
TEST(SceneFile, EachKindOfErrorSaysWhatAndWhere) {
    registerClasses();
    // One row is one broken scene. To cover a new kind of error, add a row; the loop supplies the
    // prefabs and the checks.
    struct Case {
        const char* what;
        const char*
            objects;  // the scene's "objects" array, or a whole file when it starts with "!"
        // Pieces of text that must all appear somewhere in the log. They need not be whole
        // messages, so a row can check the place and the reason separately.
        std::vector<std::string> says;
    } cases[] = {
        {"unknown class",
         R"([ { "name": "Crane", "components": [ { "type": "Kran" } ] } ])",
         {R"(object "Crane": unknown component class "Kran")"}},
        {"a state behaviour on an object",
         R"([ { "name": "Crane", "components": [ { "type": "TestStateBehaviour" } ] } ])",
         {R"(object "Crane": "TestStateBehaviour" goes on a state of an animator controller, not on an object)"}},
        {"unknown field",
         R"([ { "name": "Crane", "children": [ { "name": "Hook", "components": [
              { "type": "TestMachine", "sped": 3 } ] } ] } ])",
         {R"(object "Crane/Hook", component TestMachine, field "sped": unknown field)",
          "speed, wait"}},
        {"wrong value type",
         R"([ { "name": "Crane", "components": [ { "type": "TestMachine", "speed": "fast" } ] } ])",
         {R"(object "Crane", component TestMachine, field "speed": expected a whole number, got the string "fast")"}},
        {"wrong type in an array",
         R"([ { "name": "Crane", "components": [ { "type": "TestMachine", "levels": [1, "x"] } ] } ])",
         {R"(component TestMachine, field "levels": expected a whole number)"}},
        {"dangling reference",
         R"([ { "name": "Crane", "components": [ { "type": "TestMachine", "target": "Crane/Nope" } ] } ])",
         {R"(object "Crane", component TestMachine, field "target": reference to "Crane/Nope", which is not in the file)"}},
        {"reference to an object lacking the component",
         R"([ { "name": "Crane", "components": [ { "type": "TestMachine", "gauge": "Crane" } ] } ])",
         {R"(object "Crane", component TestMachine, field "gauge": "Crane" has no TestGauge component)"}},
        {"missing name",
         R"([ { "name": "Canvas", "children": [ { "components": [] } ] } ])",
         {R"(object "Canvas": an object needs a "name" string)"}},
        {"unknown object key",
         R"([ { "name": "Crane", "positon": [0, 0, 0] } ])",
         {R"(object "Crane": unknown key "positon")"}},
        {"prefab not found",
         R"([ { "name": "Yard", "children": [ { "prefab": "prefabs/nothing", "name": "Ghost" } ] } ])",
         {R"(object "Yard/Ghost": asset "prefabs/nothing" not found)"}},
        {"a prefab containing itself",
         R"([ { "prefab": "prefabs/loop" } ])",
         {R"(loop.json: object "Loop": prefab "prefabs/loop" contains itself (Broken.json -> loop.json -> loop.json))"}},
        {"two prefabs containing each other",
         R"([ { "prefab": "prefabs/ping" } ])",
         {R"(pong.json: object "Pong": prefab "prefabs/ping" contains itself (Broken.json -> ping.json -> pong.json -> ping.json))"}},
        {"call to a method the class lacks",
         R"([ { "name": "Crane", "components": [ { "type": "TestMachine", "onDone": [
              { "target": "Crane", "component": "TestMachine", "method": "Fly" } ] } ] } ])",
         {R"(field "onDone": TestMachine has no method "Fly")"}},
        {"call with the wrong argument",
         R"([ { "name": "Crane", "components": [ { "type": "TestGauge" }, { "type": "TestMachine", "onDone": [
              { "target": "Crane", "component": "TestGauge", "method": "SetLevel", "arg": "high" } ] } ] } ])",
         {R"(field "onDone": TestGauge.SetLevel takes int, the call passes string)"}},
        {"call naming its component with a number",
         R"([ { "name": "Crane", "components": [ { "type": "TestMachine", "onDone": [
              { "target": "Crane", "component": 7, "method": "Fly" } ] } ] } ])",
         {R"(object "Crane", component TestMachine, field "onDone")"}},
        {"override that is not an object",
         R"([ { "prefab": "prefabs/wheel", "overrides": [ 5 ] } ])",
         {R"(object "WheelRoot")", "override"}},
        {"override naming its object with a number",
         R"([ { "prefab": "prefabs/wheel", "overrides": [ { "object": 1, "component": "TestMachine", "set": {} } ] } ])",
         {R"(object "WheelRoot")", "override"}},
        {"override of an object with a key it cannot set",
         R"([ { "prefab": "prefabs/wheel", "overrides": [ { "object": "", "colour": "red" } ] } ])",
         {R"(object "WheelRoot": unknown key "colour" in an override of an object)"}},
        {"children of an instance that are not a list",
         R"([ { "prefab": "prefabs/wheel", "children": { "name": "x" } } ])",
         {R"(object "WheelRoot": "children" must be an array)"}},
        {"\"/\" path to an object of the scene being left",
         R"([ { "name": "Crane", "components": [ { "type": "TestMachine", "target": "/Still here" } ] } ])",
         {R"(field "target": reference to "/Still here", which is not among the objects kept across loads)"}},
        {"bad JSON syntax",
         "!{\n  \"objects\": [\n    { \"name\": \"A\" }\n    { \"name\": \"B\" }\n  ]\n}\n",
         {"Broken.json: parse error at line 4, column 5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case. It is declared before the engine, so the engine that reads from
        // it is destroyed first.
        testing::AssetFolder assets;
        // Instances of this prefab give no name of their own, so they take the root's, and errors
        // about them say "WheelRoot".
        assets.write("prefabs/wheel.json",
                     R"({ "name": "WheelRoot", "components": [ { "type": "TestMachine" } ] })");
        // Contains itself directly. Merely lying in the folder must do no harm, as the Good scene
        // loads beside it. The error lists the chain of files from the scene to the first repeat:
        // Broken.json, loop.json, loop.json.
        assets.write("prefabs/loop.json",
                     R"({ "name": "Loop", "children": [ { "prefab": "prefabs/loop" } ] })");
        // With pong.json this makes a longer circle, so comparing a prefab only with its direct
        // parent would miss it: the repeat is found at the fourth file, ping.json again.
        assets.write("prefabs/ping.json",
                     R"({ "name": "Ping", "children": [ { "prefab": "prefabs/pong" } ] })");
        assets.write("prefabs/pong.json",
                     R"({ "name": "Pong", "children": [ { "prefab": "prefabs/ping" } ] })");
        const std::string text = c.objects[0] == '!'
                                     ? std::string(c.objects + 1)
                                     : std::string(R"({ "objects": )") + c.objects + " }";
        assets.scene("Broken", text);
        // The scene to fall back on. Its object is not marked to survive loads, so a "/" path to
        // it from Broken must be refused although it exists at that moment.
        assets.scene("Good", R"({ "objects": [ { "name": "Still here" } ] })");
        Log::setEcho(false);
        // Without this, messages from an earlier case could satisfy the checks of this one.
        Log::clear();
        Engine engine(Engine::Options{assets.path()});
        // A good scene has to be active first, or the checks at the end could not tell that a
        // failed load left it alone.
        ASSERT_TRUE(scenes().loadSceneNow("Good"));
        EXPECT_FALSE(scenes().loadSceneNow("Broken"));
        Log::setEcho(true);
        std::string all;
        for (const auto& line : Log::lines())
            all += line.text + "\n";
        EXPECT_NE(all.find("Broken.json"), std::string::npos) << all;
        for (const auto& part : c.says)
            EXPECT_NE(all.find(part), std::string::npos) << all;
        EXPECT_EQ(scenes().activeSceneName(), "Good") << "a broken scene changes nothing";
        // The old object is still there, so a file must be checked completely before anything of
        // the current scene is removed.
        EXPECT_NE(scenes().find("Still here"), nullptr);
    }
}

}  // namespace
}  // namespace engine
