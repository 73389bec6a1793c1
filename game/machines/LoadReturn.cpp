#include "game/machines/LoadReturn.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "engine/ui/TextLabel.h"
#include "game/machines/Diggable.h"

namespace game {

namespace {

// Below this speed (m/s) an item counts as lying still.
constexpr float kResting = 0.3f;
// Lower than this an item has fallen out of the world.
constexpr float kBelowWorld = -2.f;
// How far under an item to look for what it lies on, from its centre.
constexpr float kLookBelow = 0.6f;
// Sent home a little above its place, so it settles onto whatever lies there now.
constexpr float kDropHeight = 0.3f;

}  // namespace

void LoadReturn::describe(engine::ClassBuilder<LoadReturn>& c) {
    c.doc("Puts loose items that came to rest out of reach back where they started.");
    c.field("reachFrom", &LoadReturn::reachFrom, "The machine's turret");
    c.field("reach", &LoadReturn::reach, "Farthest reach on the ground plane (m)");
    c.field("nearest", &LoadReturn::nearest, "Nearer than this lies under the machine (m)");
    c.field("loadTag", &LoadReturn::loadTag, "Tag of the items still to be moved");
    c.field("returnAfter", &LoadReturn::returnAfter, "Seconds at rest out of reach before return");
    c.field("objectivePanel", &LoadReturn::objectivePanel, "Panel that shows the hint");
    c.field("hint", &LoadReturn::hint, "Text shown when an item is put back");
    c.field("hintSeconds", &LoadReturn::hintSeconds, "How long the hint stays");
    c.routine("ShowHint", &LoadReturn::ShowHint);
}

void LoadReturn::start() {
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        engine::SceneObject* child = object().child(i);
        items_.push_back({engine::Ref<engine::SceneObject>(child), child->transform().position(),
                          child->transform().rotation()});
    }
}

void LoadReturn::update() {
    const float dt = engine::gameTime().deltaTime();
    for (Item& item : items_) {
        engine::SceneObject* o = item.object.get();
        if (!o || !o->compareTag(loadTag))
            continue;
        if (o->transform().position().y < kBelowWorld) {
            sendHome(item);
            continue;
        }
        const auto* body = o->getComponent<engine::RigidBody>();
        const bool resting = !body || glm::length(body->velocity()) < kResting;
        item.outOfReach = resting && outOfReach(*o) ? item.outOfReach + dt : 0.f;
        if (item.outOfReach >= returnAfter)
            sendHome(item);
    }
}

bool LoadReturn::outOfReach(engine::SceneObject& item) const {
    engine::PhysicsWorld* world = engine::PhysicsWorld::find();
    if (!world)
        return false;
    engine::RaycastOptions options;
    options.ignoreBody = item.getComponent<engine::RigidBody>();
    engine::RaycastHit below;
    const glm::vec3 at = item.transform().position();
    if (!world->raycast(at, {0.f, -1.f, 0.f}, kLookBelow, below, options) || !below.collider)
        return false;  // on its way down
    const engine::SceneObject& under = below.collider->object();
    if (under.compareTag("Bucket"))
        return false;
    const bool onGround =
        under.compareTag("Terrain") || under.compareTag(loadTag) || under.getComponent<Diggable>();
    if (!onGround || !reachFrom)
        return !onGround;
    glm::vec3 apart = at - reachFrom->transform().position();
    apart.y = 0.f;
    const float distance = glm::length(apart);
    return distance > reach || distance < nearest;
}

void LoadReturn::sendHome(Item& item) {
    item.outOfReach = 0.f;
    if (auto* body = item.object->getComponent<engine::RigidBody>()) {
        body->teleport(item.home + glm::vec3(0.f, kDropHeight, 0.f), item.turn);
        body->setVelocity(glm::vec3(0.f));
        body->setAngularVelocity(glm::vec3(0.f));
    }
    if (!hint.empty() && objectivePanel) {
        stopRoutine("ShowHint");
        startRoutine(ShowHint(), "ShowHint");
    }
}

// The hint stands in for the objective for a moment; the objective comes back unless a new step
// has put up its own text meanwhile.
engine::Routine LoadReturn::ShowHint() {
    engine::Ref<engine::TextLabel> label(
        objectivePanel ? objectivePanel->getComponentInChildren<engine::TextLabel>(true) : nullptr);
    if (!label)
        co_return;
    if (label->text != hint)
        objectiveText_ = label->text;
    label->text = hint;
    co_await engine::WaitSeconds{hintSeconds};
    if (label && label->text == hint)
        label->text = objectiveText_;
}

}  // namespace game
