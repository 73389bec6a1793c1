/*
 * Checks which of two identical excavators answers a shared input axis as control changes hands.
 * The axis is held at full from the first step to the last, so whether a boom moves depends on who
 * is in control: nobody at first, then the Loader once its task object is activated, then nobody
 * again when an object whose TakeControl names no machine is activated.
 */
#include "game/machines/TakeControl.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/machines/MachineControl.h"
#include "game/machines/MachineJoints.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Two machines on the same axis; each task hands control to one of them, the end shot to none.
constexpr const char* kTwoMachines = R"({
  "objects": [
    {"name": "Digger", "components": [{"type": "Excavator", "lowerArm": "Digger/Boom",
      "angle_lowerArm": 80}], "children": [{"name": "Boom"}]},
    {"name": "Loader", "components": [{"type": "Excavator", "lowerArm": "Loader/Boom",
      "angle_lowerArm": 80}], "children": [{"name": "Boom"}]},
    {"name": "Loader Task", "active": false,
     "components": [{"type": "TakeControl", "machine": "Loader"}]},
    {"name": "End Shot", "active": false, "components": [{"type": "TakeControl"}]}
  ]
})";

class TakeControlTest : public testing_support::GameTest {
  protected:
    void SetUp() override { loadScene("Site", kTwoMachines); }
    ~TakeControlTest() override { engine::Input::current().clearSource("test"); }
    float boom(const char* machine) {
        return MachineJoints::signedAngle(
            find(std::string(machine) + "/Boom").transform().localEulerAngles().x);
    }
};

TEST_F(TakeControlTest, ATaskHandsTheAxesToItsMachineAndALevelLoadTakesThemBack) {
    engine::Input::current().setAxis("test", "Horizontal", 1.f);
    runSeconds(0.3);
    EXPECT_EQ(boom("Digger"), 0.f);
    EXPECT_EQ(boom("Loader"), 0.f);

    find("Loader Task").setActive(true);
    runSeconds(0.3);
    EXPECT_EQ(boom("Digger"), 0.f);
    EXPECT_GT(boom("Loader"), 10.f);

    find("End Shot").setActive(true);
    runSeconds(0.3);
    // Read 0.3 s after control was taken away, so the exact comparison that follows starts from a
    // boom at rest.
    const float parked = boom("Loader");
    runSeconds(0.3);
    EXPECT_EQ(boom("Loader"), parked) << "no machine in control during the end shot";

    // The task is still active from before, so it is switched off and on to hand over control a
    // second time.
    find("Loader Task").setActive(false);
    find("Loader Task").setActive(true);
    // Without a machine in control here, the null after the reload would prove nothing.
    ASSERT_EQ(MachineControl::inControl(), &find("Loader"));
    loadScene("Site", kTwoMachines);
    EXPECT_EQ(MachineControl::inControl(), nullptr)
        << "a restart starts with no machine in control";
}

}  // namespace
}  // namespace game
