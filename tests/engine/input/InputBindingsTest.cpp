/*
 * Rebinds, stores and reloads the table that ties keys and gamepad controls to named actions,
 * starting from a small JSON document held as text. A test takes its own freshly parsed table,
 * changes it through binding calls or stored text lines, and looks at the keys and pads an action
 * ends up with. The last test feeds the parser broken documents and checks its messages.
 */
#include "engine/input/InputBindings.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A small table in the controls file's own form: two groups, a shared gamepad stick, a fixed back.
const char* kControls = R"({
  "reservedKeys": ["F11"],
  "actions": [
    {"action": "Gas", "group": "Drive", "axis": "Gas", "key": "Up", "pad": "RightTrigger"},
    {"action": "Brake", "group": "Drive", "axis": "Brake", "key": "Down", "pad": "LeftTrigger"},
    {"action": "SteerLeft", "group": "Drive", "axis": "Steer", "value": -1, "key": "Left", "pad": "LeftStickLeft"},
    {"action": "BoomUp", "group": "Machine", "axis": "Horizontal", "value": -1, "key": "A", "pad": "LeftStickLeft"},
    {"action": "Back", "back": true, "fixed": true, "keys": ["Escape"], "pads": ["Start"]}
  ]
})";

InputBindings table() {
    std::string error;
    auto b = InputBindings::parse(nlohmann::json::parse(kControls), "controls.json", error);
    EXPECT_TRUE(b) << error;
    return b.value_or(InputBindings{});
}

// The action must be in the table, because the result of find is dereferenced unchecked.
std::vector<SDL_Scancode> keysOf(const InputBindings& b, const char* action) {
    return b.find(action)->keys;
}

TEST(InputBindings, AKeyTakenFromAnotherActionOfTheGroupSwapsAndOtherGroupsMayShareIt) {
    InputBindings b = table();
    // Gas held Up and Brake held Down; taking Down hands Up to Brake, so neither ends without a
    // key.
    ASSERT_TRUE(b.bindKey("Gas", SDL_SCANCODE_DOWN));
    EXPECT_EQ(keysOf(b, "Gas"), std::vector{SDL_SCANCODE_DOWN});
    EXPECT_EQ(keysOf(b, "Brake"), std::vector{SDL_SCANCODE_UP});

    ASSERT_TRUE(b.bindKey("Gas", SDL_SCANCODE_A));  // the boom is worked, not driven
    EXPECT_EQ(keysOf(b, "BoomUp"), std::vector{SDL_SCANCODE_A});

    // Pads swap by the same rule, independently of the keys: Brake gets the RightTrigger that Gas
    // gives up.
    ASSERT_TRUE(b.bindPad("Gas", *padControlNamed("LeftTrigger")));
    EXPECT_EQ(b.find("Brake")->pads, std::vector{*padControlNamed("RightTrigger")});
}

TEST(InputBindings, FixedActionsAndReservedKeysCannotBeTaken) {
    InputBindings b = table();
    EXPECT_FALSE(b.bindKey("Back", SDL_SCANCODE_B));
    // Escape belongs to the fixed Back action, so it is refused even though Back names no group.
    EXPECT_FALSE(b.bindKey("Gas", SDL_SCANCODE_ESCAPE));
    EXPECT_FALSE(b.bindKey("Gas", SDL_SCANCODE_F11));
    EXPECT_FALSE(b.bindPad("Gas", *padControlNamed("Start")));
    EXPECT_FALSE(b.bindKey("NoSuchAction", SDL_SCANCODE_G));
    EXPECT_EQ(keysOf(b, "Gas"), std::vector{SDL_SCANCODE_UP});
}

TEST(InputBindings, ChangesGoToTextAndBackAndResetRestoresTheDefaults) {
    InputBindings b = table();
    EXPECT_EQ(b.keyChanges(), "");
    b.bindKey("Gas", SDL_SCANCODE_G);
    b.bindPad("SteerLeft", *padControlNamed("DPadLeft"));
    const std::string keys = b.keyChanges(), pads = b.padChanges();
    // Just the changed action is written, as a name=control line, with keys and pads in separate
    // texts.
    EXPECT_EQ(keys, "Gas=G\n");
    EXPECT_EQ(pads, "SteerLeft=DPadLeft\n");

    InputBindings restored = table();
    restored.applyKeyChanges(keys);
    restored.applyPadChanges(pads);
    EXPECT_EQ(keysOf(restored, "Gas"), std::vector{SDL_SCANCODE_G});
    EXPECT_EQ(restored.find("SteerLeft")->pads, std::vector{*padControlNamed("DPadLeft")});
    // Goes back to the parsed defaults, Up for Gas, and not to the G that was loaded from text.
    restored.resetToDefaults();
    EXPECT_EQ(keysOf(restored, "Gas"), std::vector{SDL_SCANCODE_UP});
}

TEST(InputBindings, StoredLinesThatNoLongerFitAreLeftOut) {
    // Lines of one action add up, and an empty name clears it. A line with an unknown action, an
    // unknown key or a key of a fixed action is skipped, so Gas keeps Up unless another line fits.
    // The third case also lacks a final newline.
    struct Case {
        const char* stored;
        std::vector<SDL_Scancode> gas;
    } cases[] = {
        {"Gas=\n", {}},                                        // unbound on purpose
        {"Gas=G\nGas=H\n", {SDL_SCANCODE_G, SDL_SCANCODE_H}},  // two keys
        {"Nitro=N\nGas=G", {SDL_SCANCODE_G}},                  // an action that is gone
        {"Gas=NoSuchKey\n", {SDL_SCANCODE_UP}},
        {"Gas=Escape\n", {SDL_SCANCODE_UP}},  // kept for back
        {"Back=B\ngarbage\n", {SDL_SCANCODE_UP}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        InputBindings b = table();
        b.applyKeyChanges(c.stored);
        EXPECT_EQ(keysOf(b, "Gas"), c.gas);
        EXPECT_EQ(keysOf(b, "Back"), std::vector{SDL_SCANCODE_ESCAPE});
    }
}

TEST(InputBindings, ABrokenControlsFileSaysWhichActionAndWhatIsWrong) {
    struct Case {
        const char* doc;
        const char* says;
    } cases[] = {
        {R"({})", "needs an \"actions\" list"},
        {R"({"actions": [{"axis": "Gas"}]})", "needs an \"action\" name"},
        {R"({"actions": [{"action": "Gas", "key": "Up"}]})", "\"Gas\": needs exactly one of"},
        {R"({"actions": [{"action": "Gas", "axis": "Gas", "key": "Upp"}]})",
         "no key is called \"Upp\""},
        {R"({"actions": [{"action": "Gas", "axis": "Gas", "pad": "Z"}]})",
         "no gamepad control is called \"Z\""},
        {R"({"actions": [{"action": "Gas", "axis": "Gas"}, {"action": "Gas", "axis": "Brake"}]})",
         "listed twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        std::string error;
        // Each document is well-formed JSON, so the refusal comes from the table's own checks and
        // not from the JSON parser.
        EXPECT_FALSE(InputBindings::parse(nlohmann::json::parse(c.doc), "controls.json", error));
        EXPECT_NE(error.find("controls.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
