/*
 * Tests tweens of an object's scale and position by stepping the engine at 60 frames a second and
 * reading the transform between runs. They cover real against scaled time, removing or replacing a
 * running tween, and easing.
 */
#include <gtest/gtest.h>

#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
  protected:
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
            engine.runFrame(1.0 / 60);
    }
    float scale() const { return marker.transform().localScale().x; }

    Engine engine;
    SceneObject& marker = scenes().createObject("Marker");
};

// The pulsing marker: 1 → 1.3 in 2 s and back, linear, on real time while play is frozen.
TEST_F(TweenTest, PingPongPulseKeepsRunningUnderTheFreeze) {
    engine.time().setTimeScale(0.0001f);
    tweenScale(marker, glm::vec3(1.3f), 2.f, {Tween::Linear, Tween::PingPong, true});
    // Read once a second: half way up, top, half way down, start, half way up again.
    const float expected[] = {1.15f, 1.3f, 1.15f, 1.f, 1.15f};
    for (float e : expected) {
        run(1.0);
        EXPECT_NEAR(scale(), e, 0.01f);
    }
}

TEST_F(TweenTest, ScaledTweensStandStillUnderTheFreeze) {
    engine.time().setTimeScale(0.0001f);
    tweenScale(marker, glm::vec3(2.f), 1.f);
    run(3.0);
    EXPECT_NEAR(scale(), 1.f, 1e-3f);
}

TEST_F(TweenTest, RemovingARunningTweenLeavesTheObjectWhereItWas) {
    Tween* t = tweenScale(marker, glm::vec3(3.f), 2.f);
    run(1.0);
    EXPECT_NEAR(scale(), 2.f, 0.02f);
    scenes().destroy(*t);
    const float left = scale();
    run(2.0);
    // Exact equality: the removed tween neither finishes nor puts the old scale back.
    EXPECT_EQ(scale(), left);
}

TEST_F(TweenTest, AnotherScaleTweenReplacesTheRunningOne) {
    tweenScale(marker, glm::vec3(3.f), 2.f, {Tween::Linear, Tween::PingPong, false});
    run(0.5);
    // The ping-pong tween would never end by itself, so settling at 0.5 shows it no longer writes
    // the scale.
    tweenScale(marker, glm::vec3(0.5f), 1.f);
    run(2.0);
    EXPECT_NEAR(scale(), 0.5f, 1e-4f);
    EXPECT_EQ(marker.getComponents<Tween>().size(), 1u);
}

TEST_F(TweenTest, ASceneTweenPlaysWhenEnabledWithItsEase) {
    auto* t = marker.addComponent<Tween>();  // enabled on arrival: plays from scale 1
    t->property = Tween::Position;
    t->to = {0, 4, 0};
    t->time = 2.f;
    t->easeType = Tween::EaseInQuad;
    // The fields were set after the tween had started, so Play starts it over with them.
    t->Play();
    run(1.0);
    EXPECT_NEAR(marker.transform().localPosition().y, 1.f, 0.05f);  // 4 × 0.5²
    run(1.5);
    EXPECT_EQ(marker.transform().localPosition().y, 4.f);
    EXPECT_FALSE(t->playing());
}

}  // namespace
