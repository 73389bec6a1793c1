/*
 * Raises a boom to several angles and checks, one frame later, where the hook and its rope have
 * ended up. The expected places are worked out from the tip's world position, so the test needs no
 * trigonometry of its own.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/platform/Engine.h"
#include "game/machines/Pendant.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// A boom turned 30 degrees on its turret and raised 40, with its tip 8 m out; the hook hangs
// 2 m below the tip on its rope.
constexpr const char* kBoom = R"({ "objects": [
    { "name": "Turret", "position": [1, 3, 2], "rotation": [0, 30, 0], "children": [
        { "name": "Boom", "rotation": [0, 0, 40], "children": [ { "name": "Tip", "position": [8, 0, 0] } ] } ] },
    { "name": "Hook", "components": [ { "type": "Pendant", "anchor": "Turret/Boom/Tip", "length": 2, "rope": "Rope" } ] },
    { "name": "Rope", "scale": [0.05, 1, 0.05] }
  ] })";

class PendantTest : public testing_support::GameTest {};

TEST_F(PendantTest, TheHookHangsUprightBelowItsAnchorWhateverTheBoomDoes) {
    loadScene("Boom", kBoom);
    // Starts at the scene's own angle, then goes steeper and nearly flat, so the hook has to
    // follow the tip both up and down.
    for (float raise : {40.f, 75.f, 5.f}) {
        find("Turret/Boom").transform().setLocalEulerAngles({0, 0, raise});
        runFrames(1);
        const glm::vec3 tip = find("Turret/Boom/Tip").transform().position();
        const auto& hook = find("Hook").transform();
        EXPECT_NEAR(glm::length(hook.position() - (tip - glm::vec3(0, 2, 0))), 0.f, 1e-4f) << raise;
        EXPECT_NEAR(glm::dot(hook.up(), glm::vec3(0, 1, 0)), 1.f, 1e-5f) << "upright at " << raise;
        // The boom is raised about the turret's Z axis, which leaves the turret's forward as it
        // was, so the hook's heading must not change with the raise.
        EXPECT_NEAR(glm::dot(hook.forward(), find("Turret").transform().forward()), 1.f, 1e-4f)
            << "turned with the turret";
        const auto& rope = find("Rope").transform();
        // The rope is stretched from 1 to the pendant's length of 2, its centre sits halfway, 1 m
        // below the tip, and its thickness stays 0.05.
        EXPECT_NEAR(rope.lossyScale().y, 2.f, 1e-4f);
        EXPECT_NEAR(glm::length(rope.position() - (tip - glm::vec3(0, 1, 0))), 0.f, 1e-4f);
        EXPECT_NEAR(rope.lossyScale().x, 0.05f, 1e-6f);
    }
}

}  // namespace
}  // namespace game
