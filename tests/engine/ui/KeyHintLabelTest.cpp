/*
 * Tests a label that tells the player which keys to press by replacing action names in braces with
 * the keys bound to them. One test calls the text composing function directly with small binding
 * tables parsed from JSON. The strip tests build a canvas, a strip and a label inside it, then run
 * frames and check the text, the strip's width and the letter size. Bindings and texts are changed
 * between frames, and the label has to catch up in the next one.
 */
#include "engine/ui/KeyHintLabel.h"

#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputDevices.h"
#include "engine/platform/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace engine;

namespace {

const char* kControls = R"({
  "actions": [
    {"action": "Gas", "group": "Drive", "axis": "Gas", "key": "Up"},
    {"action": "Brake", "group": "Drive", "axis": "Brake", "key": "Down"},
    {"action": "BoomUp", "group": "Machine", "axis": "Horizontal", "value": -1, "key": "A"},
    {"action": "Back", "back": true, "fixed": true, "keys": ["Escape"]}
  ]
})";

InputBindings table() {
    std::string error;
    auto b = InputBindings::parse(nlohmann::json::parse(kControls), "controls.json", error);
    EXPECT_TRUE(b) << error;
    // A failed parse is reported by the expectation above; the empty table then lets the test
    // carry on without reading an empty optional.
    return b.value_or(InputBindings{});
}

TEST(KeyHintLabel, PutsTheBoundKeysInWithTheirShortWords) {
    // The left side can be a whole pair: Up/Down turns into arrows, but G/Down matches no entry
    // and keeps its key names.
    const std::vector<std::string> words{"Up/Down=arrows", "Escape=Esc"};
    InputBindings remapped = table();
    remapped.bindKey("Gas", SDL_SCANCODE_G);
    InputBindings unbound = table();
    // Nothing after the equals sign takes the key away from BoomUp, so the dash handed to compose
    // appears in its place.
    unbound.applyKeyChanges("BoomUp=\n");
    struct Case {
        const char* text;
        // Held by reference, so the tables above must outlive the list of cases.
        const InputBindings& bindings;
        const char* shown;
    };
    const InputBindings defaults = table();
    for (const Case& c : {
             Case{"{Gas/Brake} drive  ·  {BoomUp} boom", defaults, "arrows drive  ·  A boom"},
             Case{"{Gas/Brake} drive", remapped, "G/Down drive"},  // no longer the arrows
             Case{"{Back} pause", defaults, "Esc pause"},
             Case{"{BoomUp/Gas}", unbound, "-/Up"},
             Case{"{Gas unfinished", defaults, "{Gas unfinished"},
         }) {
        std::vector<std::string> unknown;
        // A brace that is never closed stays in the text as written and is not reported as
        // unknown.
        EXPECT_EQ(KeyHintLabel::compose(c.text, c.bindings, words, "-", &unknown), c.shown);
        EXPECT_TRUE(unknown.empty()) << c.text;
    }
    std::vector<std::string> unknown;
    // An action missing from the table shows the same dash as one without a key, but its name is
    // also added to the unknown list.
    EXPECT_EQ(KeyHintLabel::compose("{Jump} jump", defaults, words, "-", &unknown), "- jump");
    EXPECT_EQ(unknown, std::vector<std::string>{"Jump"});
}

// A strip at the bottom of the screen with the game's own controls file.
class KeyHintStrip : public ::testing::Test {
  protected:
    void SetUp() override {
        registerEngineComponents();
        ASSERT_NE(devices, nullptr) << error;
        SceneObject& canvas = engine.scenes().createObject("Canvas");
        canvas.addComponent<Canvas>();
        strip = &engine.scenes().createObject("Strip", &canvas);
        strip->addComponent<RectTransform>()->sizeDelta = {200, 92};
        SceneObject& keys = engine.scenes().createObject("Keys", strip);
        auto* rect = keys.addComponent<RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        // The anchors span the strip, so this size is an offset: the label is 16 pixels narrower
        // and lower than its parent and follows it when it grows.
        rect->sizeDelta = {-16, -16};
        label = keys.addComponent<TextLabel>();
        label->fontSize = 20;
        hint = keys.addComponent<KeyHintLabel>();
        hint->text = "{SwingLeft/SwingRight} swing\n{View} view  ·  {Back} pause";
        hint->keyWords = {"Escape=Esc"};
        hint->fit = strip;
        hint->padding = 40;
        hint->maxWidth = 580;
    }
    float width() { return strip->getComponent<RectTransform>()->sizeDelta.x; }
    // Every line fits inside the label, which is the strip less 16 pixels.
    void expectNoLineWraps() {
        std::size_t start = 0;
        while (start <= label->text.size()) {
            // The last line has no newline; min turns the failed search into the text's length,
            // which puts start past the end and stops the loop.
            const std::size_t end = std::min(label->text.find('\n', start), label->text.size());
            const std::string line = label->text.substr(start, end - start);
            EXPECT_LE(Font::standard().measure(line, label->fontSize), width() - 16) << line;
            start = end + 1;
        }
    }
    void remap(const char* action, SDL_Scancode key) {
        InputBindings b = devices->bindings();
        // The key is changed in a copy, which takes effect once it is handed back below. A failed
        // assertion leaves this helper but not the calling test.
        ASSERT_TRUE(b.bindKey(action, key));
        devices->setBindings(std::move(b));
        engine.runFrame(1.0 / 60);
    }

    Engine engine;
    std::string error;
    // This initialiser uses engine and error, so both must be declared above it. It runs before
    // SetUp, which checks the result.
    InputDevices* devices = installInputDevices(engine, error);
    SceneObject* strip = nullptr;
    TextLabel* label = nullptr;
    KeyHintLabel* hint = nullptr;
};

TEST_F(KeyHintStrip, ShowsThePlayersKeysAfterARemapAndFitsTheStripToTheLongestLine) {
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(label->text, "J/L swing\nC view  ·  Esc pause");
    const float fitted = width();
    EXPECT_LT(fitted, 400.f);
    expectNoLineWraps();

    remap("View", SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(label->text, "J/L swing\nLeft Shift view  ·  Esc pause");
    // Left Shift is longer than C, so the strip grows while the letters keep their size.
    EXPECT_GT(width(), fitted);
    EXPECT_EQ(label->fontSize, 20.f);
    expectNoLineWraps();
}

TEST_F(KeyHintStrip, ALineTooLongForTheWidestStripMakesTheLettersSmaller) {
    hint->text = "{View} one two three four five six seven eight nine ten eleven twelve thirteen";
    engine.runFrame(1.0 / 60);
    // The strip stops at maxWidth, so the letters have to shrink to keep the text on one line.
    EXPECT_EQ(width(), 580.f);
    EXPECT_LT(label->fontSize, 20.f);
    expectNoLineWraps();
    hint->text = "{View} short";
    // The remap also runs the frame that picks up the shorter text. The label's fontSize was
    // overwritten by the shrinking, so the designed 20 has to be remembered apart from it.
    remap("View", SDL_SCANCODE_V);
    EXPECT_EQ(label->fontSize, 20.f) << "back to the designed size";
}

}  // namespace
