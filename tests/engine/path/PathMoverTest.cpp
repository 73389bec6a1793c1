#include <gtest/gtest.h>

#include "engine/path/PathMover.h"
#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

class PathMoverTest : public ::testing::Test {
  protected:
    // Waypoints (0,0,0) (10,0,0) (10,0,10) (0,0,10): a 40 m round.
    PathMoverTest() {
        SceneObject& route = scenes().createObject("Route");
        const glm::vec3 points[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
        for (const glm::vec3& p : points) {
            scenes().createObject("Point", &route).transform().setPosition(p);
        }
        car = &scenes().createObject("Traffic Car");
        car->transform().setPosition({50, 0, 50});
        mover = car->addComponent<PathMover>();
        mover->path = &route;
        mover->speed = 5.f;
    }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
            engine.runFrame(1.0 / 60);
    }
    glm::vec3 at() const { return car->transform().position(); }

    Engine engine;
    SceneObject* car = nullptr;
    PathMover* mover = nullptr;
};

void expectNear(glm::vec3 a, glm::vec3 b, float eps = 0.1f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(PathMoverTest, DrivesTheRoundAtItsSpeedFacingTheWayItGoes) {
    run(1.0);
    expectNear(at(), {5, 0, 0});
    EXPECT_GT(car->transform().forward().x, 0.99f);
    run(2.0);  // 15 m: round the first corner
    expectNear(at(), {10, 0, 5});
    EXPECT_GT(car->transform().forward().z, 0.99f);
    run(5.0);  // 40 m in all: back at the start
    expectNear(at(), {0, 0, 0});
}

TEST_F(PathMoverTest, PausesAndResumesExactlyWhereItWas) {
    run(1.0);
    mover->Pause(0.f);
    const glm::vec3 halted = at();
    run(5.0);
    EXPECT_EQ(at(), halted);
    EXPECT_TRUE(mover->paused());
    EXPECT_EQ(mover->Speed(), 5.f);  // its speed is kept for the driver to read
    mover->Resume();
    run(1.0);
    expectNear(at(), {10, 0, 0});
}

TEST_F(PathMoverTest, ATimedPauseEndsByItself) {
    run(1.0);
    mover->Pause(2.f);
    run(1.0);
    expectNear(at(), {5, 0, 0});
    run(2.0);  // one second left of the pause, then one more of driving
    expectNear(at(), {10, 0, 0});
}

TEST_F(PathMoverTest, PingPongTurnsBackAndOnceStops) {
    mover->loopType = PathMover::PingPong;
    run(7.0);  // 35 m: to the last point (30 m) and 5 m back
    expectNear(at(), {5, 0, 10});
    EXPECT_GT(car->transform().forward().x, 0.99f);

    mover->loopType = PathMover::Once;
    run(10.0);
    expectNear(at(), {0, 0, 0});  // on its way back, it stops at the first point
}

// Cars that share a round start at different waypoints; a number past the end means the last.
TEST_F(PathMoverTest, StartsAtItsStartWaypointAndGoesOnRound) {
    mover->startWaypoint = 2;
    run(1.0);
    expectNear(at(), {5, 0, 10});
    EXPECT_LT(car->transform().forward().x, -0.99f);
    run(2.0);  // round the corner at the last point and back towards the first
    expectNear(at(), {0, 0, 5});

    SceneObject& second = scenes().createObject("Second Car");
    auto* late = second.addComponent<PathMover>();
    late->path = mover->path;
    late->startWaypoint = 9;
    run(1.0 / 60);
    expectNear(second.transform().position(), {0, 0, 10}, 0.2f);
}

TEST_F(PathMoverTest, FrozenPlayBarelyMovesIt) {
    engine.time().setTimeScale(0.0001f);
    run(10.0);
    EXPECT_LT(glm::length(at()), 0.01f);
}

}  // namespace
