/*
 * Gives physics tests an engine with a physics world, helpers that build box objects in its
 * scenes, and a component that notes trigger and collision callbacks. A test places objects with
 * box() or body(), may attach a recorder, then calls run() to let frames pass before it looks at
 * positions or counts.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine::testing {

// Counts what one object hears from the physics step.
class ContactRecorder : public Component {
  public:
    int enters = 0;
    int exits = 0;
    // Names are kept as copies, so they can still be read after the other object is gone.
    std::vector<std::string> enteredBy;
    std::vector<Collision> collisions;

    void onTriggerEnter(Collider& other) override {
        ++enters;
        enteredBy.push_back(other.object().name());
    }
    void onTriggerExit(Collider&) override { ++exits; }
    void onCollisionEnter(const Collision& c) override { collisions.push_back(c); }
};

// An engine with physics, and quick ways to put boxes into it.
class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() : world(installPhysics(engine)) { Log::setEcho(false); }

    SceneObject& box(const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger = false,
                     SceneObject* parent = nullptr) {
        SceneObject& o = scenes().createObject(name, parent);
        o.transform().setPosition(at);
        auto* c = o.addComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        // Called last, so that it sees both the size and the trigger flag.
        c->refresh();
        return o;
    }
    SceneObject& body(const std::string& name, glm::vec3 at, glm::vec3 size, float mass = 1.f) {
        SceneObject& o = box(name, at, size);
        o.addComponent<RigidBody>()->setMass(mass);
        return o;
    }
    ContactRecorder& record(SceneObject& o) { return *o.addComponent<ContactRecorder>(); }
    void run(double seconds, double frame = 1.0 / 60) {
        // The small margin stops rounding in the summed t from adding a frame: run(0.1) makes 6
        // frames and run(0.02) makes 2.
        for (double t = 0; t < seconds - 1e-9; t += frame)
            engine.runFrame(frame);
    }

    // Must stay declared before world, which the constructor sets up from this engine.
    Engine engine;
    PhysicsWorld& world;
};

}  // namespace engine::testing
