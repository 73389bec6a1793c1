/*
 * Checks which camera draws, that its matrices keep the world the right way round, and how a
 * particle emitter fills and empties. Each test builds its own Engine and registers the components
 * before it makes objects. The first test is one running story: what it expects at each point
 * depends on the cameras enabled, disabled or destroyed before it.
 */
#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

TEST(Camera, HighestDepthDrawsAndTiesGoToTheOneEnabledLast) {
    Engine engine;
    registerEngineComponents();
    auto camera = [](const char* name, float depth) {
        auto* c = scenes().createObject(name).addComponent<Camera>();
        c->depth = depth;
        return c;
    };
    Camera* chase = camera("Chase", 0);
    chase->object().setTag("MainCamera");
    EXPECT_EQ(Camera::drawing(), chase);
    EXPECT_EQ(Camera::main(), chase);

    Camera* fill = camera("Fill Shot", 0);
    EXPECT_EQ(Camera::drawing(), fill);  // same depth, enabled later
    Camera* cut = camera("Cut-scene", 5);
    EXPECT_EQ(Camera::drawing(), cut);

    cut->setEnabled(false);
    EXPECT_EQ(Camera::drawing(), fill);
    chase->setEnabled(false);
    chase->setEnabled(true);  // re-enabled: now the newest of depth 0
    EXPECT_EQ(Camera::drawing(), chase);
    fill->object().setActive(false);
    EXPECT_EQ(Camera::drawing(), chase);

    // Chase held the only MainCamera tag; with cut disabled and fill's object inactive, nothing is
    // left to draw either.
    scenes().destroy(chase->object());
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::drawing(), nullptr);
}

TEST(Camera, ViewKeepsTheObjectsRightOnTheRightOfThePicture) {
    Engine engine;
    registerEngineComponents();
    auto* c = scenes().createObject("Eye").addComponent<Camera>();
    const glm::mat4 vp = c->projection(16.f / 9.f) * c->view();
    // Dividing by w gives the place in the picture, so a mirrored view would make this x negative.
    const glm::vec4 right = vp * glm::vec4(1, 0, 5, 1);  // ahead (+Z) and to the right (+X)
    EXPECT_GT(right.x / right.w, 0.f);
    const glm::vec4 up = vp * glm::vec4(0, 1, 5, 1);
    EXPECT_GT(up.y / up.w, 0.f);
    const glm::vec4 behind = vp * glm::vec4(0, 0, -5, 1);
    EXPECT_LT(behind.w, 0.f);
}

TEST(ParticleEmitter, BurstsRiseFallAndDie) {
    Engine engine;
    registerEngineComponents();
    auto& o = scenes().createObject("Blast");
    // Inactive during setup, so the burst that activation fires already uses the values below.
    o.setActive(false);
    auto* e = o.addComponent<ParticleEmitter>();
    e->rate = 0;
    e->burst = 50;
    e->lifetime = 1.f;
    e->gravity = -10.f;
    e->speed = 8.f;
    o.setActive(true);
    ASSERT_EQ(e->particles().size(), 50u);
    e->step(0.1f);
    for (const auto& p : e->particles())
        EXPECT_GT(p.position.y, 0.f);
    // 1.6 s in all, past the 1 s lifetime.
    e->step(1.5f);
    EXPECT_TRUE(e->particles().empty());
    // 100 a second for 0.5 s makes 50, all too young to die.
    e->rate = 100;
    e->step(0.5f);
    EXPECT_EQ(e->particles().size(), 50u);
}
