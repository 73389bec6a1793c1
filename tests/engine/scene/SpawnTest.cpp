/*
 * Makes copies of a prefab and of a live object and checks what each copy owns, shares and
 * inherits. The fixture writes one crate prefab whose root holds references to its own Lid child,
 * plus a Label child that starts inactive. References inside the copied tree have to lead to the
 * copy's own parts, while those leading out of it keep their target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Prefab.h"
#include "engine/platform/Engine.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Trace.h"

namespace engine {
namespace {

using testing::countOf;
using testing::trace;
using testing::Traced;

// Points at a part of its own tree and at something outside it.
class Linked : public Component {
  public:
    int hits = 0;
    // The prefab writes the same text, "Lid", for this field and the next; the field's type
    // decides whether it resolves to the child object or to the Traced component on it.
    Ref<SceneObject> lid;
    Ref<Traced> lidTrace;
    // Left out of the prefab JSON and set by hand in the second test, because its target is not
    // part of the crate.
    Ref<SceneObject> outside;
    static void describe(ClassBuilder<Linked>& c) {
        // These names are the keys used in the prefab's JSON, so renaming one means changing the
        // JSON too.
        c.field("hits", &Linked::hits);
        c.field("lid", &Linked::lid);
        c.field("lidTrace", &Linked::lidTrace);
        c.field("outside", &Linked::outside);
    }
};

class Spawning : public ::testing::Test {
  protected:
    void SetUp() override {
        Traced::registerClass();
        Registry::global().add<Linked>("Linked");
        trace().clear();
        assets.write("prefabs/crate.json", R"({ "name": "Crate",
            "components": [ { "type": "Linked", "hits": 2, "lid": "Lid", "lidTrace": "Lid" } ],
            "children": [
              { "name": "Lid", "components": [ { "type": "Traced", "label": "lid" } ] },
              { "name": "Label", "active": false,
                "components": [ { "type": "Traced", "label": "label" } ] } ] })");
        engine = std::make_unique<Engine>(Engine::Options{assets.path()});
    }

    testing::AssetFolder assets;
    std::unique_ptr<Engine> engine;
};

TEST_F(Spawning, PrefabCopiesWakeAtOnceAndPointIntoThemselves) {
    auto prefab = engine->assets().load<Prefab>("prefabs/crate");
    ASSERT_TRUE(prefab);
    auto& yard = scenes().createObject("Yard");
    // The quaternion takes w first, so (1, 0, 0, 0) is no rotation.
    SceneObject* a = scenes().instantiate(*prefab, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    SceneObject* b = scenes().instantiate(*prefab, {0, 0, 5}, glm::quat(1, 0, 0, 0), &yard);
    ASSERT_TRUE(a && b);
    // Checked before any frame has run: instantiate itself wakes the active parts, while start
    // waits for the frame at the end of the test.
    EXPECT_EQ(countOf("lid.awake"), 2u);
    EXPECT_EQ(countOf("label.awake"), 0u) << "an inactive part stays asleep";
    EXPECT_EQ(b->parent(), &yard);
    EXPECT_EQ(b->transform().position(), glm::vec3(0, 0, 5));
    // Both copies are checked, since a reference left on the prefab or shared between copies would
    // be wrong for at least one of them.
    for (SceneObject* copy : {a, b}) {
        auto* linked = copy->getComponent<Linked>();
        EXPECT_EQ(linked->lid.get(), copy->findChild("Lid"));
        EXPECT_EQ(linked->lidTrace.get(), copy->findChild("Lid")->getComponent<Traced>());
    }
    engine->runFrame(1.0 / 60);
    EXPECT_EQ(countOf("lid.start"), 2u);
}

TEST_F(Spawning, CopyOfALiveObjectKeepsItsStateAndItsReferences) {
    auto prefab = engine->assets().load<Prefab>("prefabs/crate");
    auto& depot = scenes().createObject("Depot");
    SceneObject* original = scenes().instantiate(*prefab, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    auto* linked = original->getComponent<Linked>();
    // The prefab says 2, so finding 7 in the copy proves that it was made from the live object and
    // not from the file.
    linked->hits = 7;
    linked->outside = &depot;
    // Disables the component but leaves its object active; Label is the opposite case, an inactive
    // object. The copy has to carry over both kinds of state.
    original->findChild("Lid")->getComponent<Traced>()->setEnabled(false);

    SceneObject* copy = scenes().instantiate(*original, {3, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Crate(Clone)");
    auto* copied = copy->getComponent<Linked>();
    EXPECT_EQ(copied->hits, 7);
    EXPECT_EQ(copied->lid.get(), copy->findChild("Lid")) << "inside the copy";
    EXPECT_EQ(copied->outside.get(), &depot) << "outside stays outside";
    EXPECT_FALSE(copy->findChild("Lid")->getComponent<Traced>()->enabled());
    EXPECT_FALSE(copy->findChild("Label")->activeSelf());
}

}  // namespace
}  // namespace engine
