#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/EngineComponents.h"
#include "engine/character/Walker.h"
#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {

// A walker of a person's size on a wide flat ground, and quick ways to build a course for it.
class WalkerTest : public PhysicsTest {
  protected:
    WalkerTest() {
        registerEngineComponents();
        box("Ground", {0, -0.5f, 0}, {400, 1, 400}).setTag("Terrain");
    }

    Walker& spawnWalker(glm::vec3 at = {0, 0, 0}) {
        SceneObject& o = scenes().createObject("Walker");
        o.transform().setPosition(at);
        auto* capsule = o.addComponent<CapsuleCollider>();
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        capsule->center = {0, 0.9f, 0};
        capsule->refresh();
        o.addComponent<RigidBody>()->setKinematic(true);
        return *o.addComponent<Walker>();
    }
    // A solid slab whose top rises at `degrees` along +Z from (x, height, z), `length` long.
    SceneObject& ramp(const std::string& name, glm::vec3 lowEdge, float length, float degrees,
                      float width = 4.f) {
        const float a = glm::radians(degrees);
        const glm::vec3 along{0, std::sin(a), std::cos(a)};
        const glm::vec3 up{0, std::cos(a), -std::sin(a)};
        SceneObject& o = box(name, lowEdge + along * (length / 2) - up * 0.5f, {width, 1, length});
        o.transform().setRotation(glm::angleAxis(-a, glm::vec3(1, 0, 0)));
        o.getComponent<BoxCollider>()->refresh();
        return o;
    }
    void hold(const char* axis, float value) { engine.input().setAxis("test", axis, value); }
    void letGo() { engine.input().clearSource("test"); }
};

}  // namespace engine::testing
