#include "engine/render/Camera.h"
#include "engine/vehicle/ChaseCamera.h"
#include "tests/engine/character/WalkerFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

glm::vec3 at(Walker& w) {
    return w.transform().position();
}

// Full stride for three seconds, then let go: the same ground covered at any frame rate, and a
// short, firm stop.
TEST_F(WalkerTest, WalksTheSameDistanceAtTwentyThirtyAndSixtyFramesASecond) {
    float covered[3];
    const double frames[3] = {1.0 / 60, 1.0 / 30, 1.0 / 20};
    for (int i = 0; i < 3; ++i) {
        Walker& w = spawnWalker({i * 10.f, 0, 0});
        run(0.2, frames[i]);
        hold("Gas", 1.f);
        run(3.0, frames[i]);
        EXPECT_NEAR(w.speed(), w.walkSpeed, 0.01f);
        letGo();
        run(1.0, frames[i]);
        EXPECT_EQ(w.speed(), 0.f);
        covered[i] = at(w).z;
        EXPECT_NEAR(at(w).x, i * 10.f, 1e-3f);
        EXPECT_NEAR(at(w).y, 0.f, 0.01f);
        scenes().destroy(w.object());
    }
    EXPECT_NEAR(covered[0], 3.f * 3.2f, 0.5f);
    EXPECT_NEAR(covered[1], covered[0], 0.07f);  // within a physics step's stride
    EXPECT_NEAR(covered[2], covered[0], 0.07f);
}

// A course along +Z: gentle slope, plateau, a kerb, a wall. Walked at full stride to the end.
TEST_F(WalkerTest, WalksUpAGentleSlopeAndAStepAndStopsAtAWall) {
    ramp("Slope", {0, 0, 4}, 6.f, 20.f);
    const float top = 6.f * std::sin(glm::radians(20.f));
    const float slopeEnd = 4.f + 6.f * std::cos(glm::radians(20.f));
    box("Plateau", {0, top - 0.5f, slopeEnd + 5}, {4, 1, 10});
    box("Kerb", {0, top + 0.125f, slopeEnd + 7.5f}, {4, 0.25f, 5});
    box("Wall", {0, top + 1.5f, slopeEnd + 9}, {4, 3, 0.2f});
    Walker& w = spawnWalker();
    hold("Gas", 1.f);
    float highest = 0.f;
    for (int i = 0; i < 60 * 8; ++i) {
        engine.runFrame(1.0 / 60);
        highest = std::max(highest, at(w).y);
        ASSERT_LT(at(w).z, slopeEnd + 9 - 0.1f - 0.29f) << "into the wall";
    }
    EXPECT_NEAR(at(w).y, top + 0.25f, 0.02f);
    EXPECT_LT(highest, top + 0.27f);
    EXPECT_NEAR(at(w).z, slopeEnd + 9 - 0.1f - 0.3f, 0.03f);  // its capsule against the wall
    EXPECT_TRUE(w.grounded());
    EXPECT_LT(w.speed(), 0.05f);
}

TEST_F(WalkerTest, AStepTooHighAndASteepSlopeAreWalls) {
    struct Case {
        const char* what;
        std::function<void()> build;
    } cases[] = {
        {"step of 0.5 m",
         [this] {
             box("Obstacle", {0, 0.25f, 5}, {4, 0.5f, 2});
         }},
        {"slope of 60 degrees",
         [this] {
             ramp("Obstacle", {0, 0, 4}, 6.f, 60.f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.build();
        Walker& w = spawnWalker();
        hold("Gas", 1.f);
        run(4.0);
        EXPECT_LT(at(w).y, 0.1f);
        EXPECT_LT(at(w).z, 4.f);
        letGo();
        scenes().destroy(w.object());
        scenes().destroy(*scenes().find("Obstacle"));
        run(0.05);
    }
}

// Put down on a slope it cannot stand on, it slides to the bottom; on one it can, let go, it
// does not creep.
TEST_F(WalkerTest, SlidesOffASteepSlopeAndStandsStillOnAGentleOne) {
    ramp("Steep", {0, 0, 0}, 8.f, 55.f);
    ramp("Gentle", {20, 0, 0}, 8.f, 25.f);
    Walker& steep = spawnWalker({0, 4.6f, 4.f / std::tan(glm::radians(55.f))});
    Walker& gentle = spawnWalker({20, 2.5f, 2.f / std::tan(glm::radians(25.f)) + 0.3f});
    run(1.0);
    const glm::vec3 standing = at(gentle);
    EXPECT_TRUE(gentle.grounded());
    hold("Gas", 1.f);
    run(0.5);
    letGo();
    run(0.5);
    const glm::vec3 afterWalk = at(gentle);
    run(3.0);
    EXPECT_GT(afterWalk.y, standing.y + 0.2f);
    EXPECT_EQ(at(gentle), afterWalk);
    EXPECT_LT(at(steep).y, 0.05f);
    EXPECT_LT(at(steep).z, 0.2f);
}

TEST_F(WalkerTest, NeverPassesThroughThinWallsOrTheGroundAtAnySpeed) {
    box("Plate", {0, 5, 0}, {4, 0.05f, 4});
    box("Thin Wall", {30, 0.5f, 3}, {4, 1, 0.05f});
    box("Crate", {-30, 0.5f, 0}, {2, 1, 2});
    Walker& dropped = spawnWalker({0, 60, 0});
    dropped.canControl = false;
    Walker& buried = spawnWalker({-30, 0.4f, 0});  // put down half inside the crate
    buried.canControl = false;
    Walker& runner = spawnWalker({30, 0, 0});
    runner.walkSpeed = 400.f;
    runner.acceleration = 4000.f;
    hold("Gas", 1.f);
    run(5.0);
    EXPECT_NEAR(at(dropped).y, 5.025f, 0.02f);
    EXPECT_NEAR(at(buried).y, 1.f, 0.02f);  // stood up on top of it
    EXPECT_LT(at(runner).z, 3.f - 0.025f - 0.29f);
}

TEST_F(WalkerTest, OutOfControlOrFrozenItStands) {
    Walker& w = spawnWalker();
    w.canControl = false;
    hold("Gas", 1.f);
    run(2.0);
    EXPECT_LT(glm::length(at(w)), 1e-4f);
    w.canControl = true;
    run(1.0);
    EXPECT_GT(at(w).z, 1.5f);
    w.canControl = false;  // mid-stride: it comes to a stand within a few steps
    run(0.5);
    EXPECT_EQ(w.speed(), 0.f);

    w.canControl = true;
    engine.time().setTimeScale(0.0001f);
    const glm::vec3 frozen = at(w);
    run(10.0);
    EXPECT_LT(glm::distance(at(w), frozen), 0.01f);
    engine.time().setTimeScale(1.f);
    run(1.0);
    EXPECT_GT(glm::distance(at(w), frozen), 1.5f);
}

// Up is where the camera looks, right is the camera's right, whichever way it faces; the walker
// turns to face its way.
TEST_F(WalkerTest, TheDirectionIsTakenFromTheCamera) {
    struct Case {
        float cameraYaw;
        const char* axis;
        float value;
        glm::vec3 way;
    } cases[] = {
        {0.f, "Gas", 1.f, {0, 0, 1}},     {0.f, "Steer", 1.f, {1, 0, 0}},
        {0.f, "Brake", 1.f, {0, 0, -1}},  {90.f, "Gas", 1.f, {1, 0, 0}},
        {90.f, "Steer", -1.f, {0, 0, 1}}, {180.f, "Steer", 1.f, {-1, 0, 0}},
    };
    SceneObject& eye = scenes().createObject("Eye");
    eye.transform().setPosition({0, 3, -5});
    eye.addComponent<Camera>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cameraYaw << " " << c.axis << " " << c.value);
        eye.transform().setRotation(Transform::fromEuler({20.f, c.cameraYaw, 0}));
        Walker& w = spawnWalker();
        hold(c.axis, c.value);
        run(1.0);
        letGo();
        const glm::vec3 moved = at(w);
        EXPECT_GT(glm::dot(moved, c.way), 2.f);
        EXPECT_NEAR(glm::length(moved - c.way * glm::dot(moved, c.way)), 0.f, 0.01f);
        EXPECT_GT(glm::dot(w.transform().forward(), c.way), 0.99f);
        scenes().destroy(w.object());
        run(0.05);
    }
}

// Steered relative to a lazy chase camera: a sideways push walks a straight line across the
// picture with the view following along, a push up and to the side curves round like a vehicle
// as the view swings in behind, and standing still leaves the view alone.
TEST_F(WalkerTest, ALazyChaseCameraTurnsOnlyAsTheWalkerWalksAway) {
    Walker& w = spawnWalker();
    SceneObject& eye = scenes().createObject("Eye");
    auto* chase = eye.addComponent<ChaseCamera>();
    chase->playerVehicle.reset(&w.object());
    chase->lazyTurn = true;
    chase->rotationDamping = 1.f;
    w.view.reset(&eye);
    run(0.1);
    hold("Steer", 1.f);
    run(2.0);
    EXPECT_GT(at(w).x, 5.f);
    EXPECT_NEAR(at(w).z, 0.f, 0.01f);
    EXPECT_GT(eye.transform().forward().z, 0.9f);  // still looking along +Z
    EXPECT_NEAR(eye.transform().position().x, at(w).x, 0.5f);

    hold("Gas", 1.f);
    run(2.0);
    letGo();
    const glm::vec3 view =
        glm::normalize(glm::vec3(eye.transform().forward().x, 0, eye.transform().forward().z));
    EXPECT_GT(view.x, 0.5f);  // swung round towards the walker's right
    EXPECT_GT(glm::dot(view, w.transform().forward()), 0.5f);
    run(2.0);
    const glm::vec3 resting = eye.transform().forward();
    run(2.0);
    EXPECT_GT(glm::dot(eye.transform().forward(), resting), 0.9999f);
}

}  // namespace
