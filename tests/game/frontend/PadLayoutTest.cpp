/*
 * Checks how the stored pad size, hand and opacity change the on-screen controls. Each test loads
 * the same design, stores the three settings, has PadLayout apply them and then measures the pads
 * through a fresh UI layout. Positions, sizes and font sizes are derived from the design and not
 * from the last result, so applying the settings again must not add up.
 */
#include "game/frontend/PadLayout.h"

#include "engine/ui/UiLayout.h"
#include "game/storage/PrefKeys.h"
#include "tests/support/GameTest.h"

namespace {

using game::PrefKeys;

// Right-handed at medium size: steering pads bottom-left, the gas pedal bottom-right, a caption.
const char* kPads = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Controls", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "PadLayout", "groups": ["Canvas/Controls"] } ],
      "children": [
        { "name": "Left", "components": [
            { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
              "anchoredPosition": [28, -28], "sizeDelta": [150, 150] },
            { "type": "Image", "color": "#16264290" },
            { "type": "HoldButton", "axis": "Steer", "value": -1 } ],
          "children": [ { "name": "Label", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "TextLabel", "text": "<", "fontSize": 80 } ] } ] },
        { "name": "Right", "components": [
            { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
              "anchoredPosition": [196, -28], "sizeDelta": [150, 150] },
            { "type": "Image", "color": "#16264290" },
            { "type": "HoldButton", "axis": "Steer", "value": 1 } ] },
        { "name": "Gas", "components": [
            { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
              "anchoredPosition": [-28, -28], "sizeDelta": [150, 230] },
            { "type": "Image", "color": "#4CC44896" },
            { "type": "HoldButton", "axis": "Gas" } ] },
        { "name": "Caption", "components": [
            { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
              "anchoredPosition": [28, -190], "sizeDelta": [318, 30] },
            { "type": "TextLabel", "text": "STEER", "fontSize": 24, "alignment": 0 } ] } ] } ] } ] })";

class PadLayoutTest : public testing_support::GameTest {
  protected:
    // Where a pad lands on the 1280 x 720 reference screen.
    engine::UiRect placed(const std::string& name) {
        // Built anew for each call, so the rectangle reflects the transforms as they are after the
        // last Apply.
        engine::UiLayout layout;
        layout.build(engine().scenes(), {1280.f, 720.f});
        return *layout.rectOf(find("Canvas/Controls/" + name));
    }
    // Sizes 0, 1 and 2 scale the pads by 0.8, 1 and 1.25. Preferences are written first because
    // Apply reads them.
    void lay(int size, int leftHanded, float opacity) {
        PrefKeys::PadSize.set(size);
        PrefKeys::LeftHanded.set(leftHanded);
        PrefKeys::PadOpacity.set(opacity);
        component<game::PadLayout>("Canvas/Controls").Apply();
    }
};

// The scale applies to the pad and to its distance from the neighbour, but not to the 28 margin at
// the edge. A 150 wide pad becomes 187.5, the 168 from Left to Right becomes 210, and Right lands
// at 28 + 210 = 238.
TEST_F(PadLayoutTest, LargePadsGrowAwayFromTheirCornerAndKeepTheirMargin) {
    loadScene("Pads", kPads);
    lay(2, 0, 0.6f);
    EXPECT_EQ(placed("Left"), (engine::UiRect{28, 720 - 28 - 187.5f, 187.5f, 187.5f}));
    EXPECT_EQ(placed("Right").x, 28 + 168 * 1.25f) << "the gap grows with the pads";
    EXPECT_EQ(placed("Gas"),
              (engine::UiRect{1280 - 28 - 187.5f, 720 - 28 - 287.5f, 187.5f, 287.5f}));
    // The label's font grows by the same factor, from 80 to 100, to keep fitting its pad.
    EXPECT_EQ(component<engine::TextLabel>("Canvas/Controls/Left/Label").fontSize, 100.f);
}

// Mirroring each pad by itself would put Left at 1280 - 28 - 150 = 1102 and Right at 934, with the
// steering directions swapped. The pair has to move as a block so that Left stays to the left.
TEST_F(PadLayoutTest, LeftHandedMirrorsThePadsAndKeepsLeftBeforeRight) {
    loadScene("Pads", kPads);
    lay(1, 1, 0.6f);
    EXPECT_EQ(placed("Gas").x, 28.f) << "the gas pedal moves to the left edge";
    const engine::UiRect left = placed("Left"), right = placed("Right");
    EXPECT_GT(left.x, 640.f);
    EXPECT_LT(left.x, right.x);
    EXPECT_EQ(right.x + right.w, 1280.f - 28.f);
    // The caption was aligned left in the design and turns to the right with the pads it names.
    EXPECT_EQ(component<engine::TextLabel>("Canvas/Controls/Caption").alignment,
              engine::TextAlign::Right);
}

TEST_F(PadLayoutTest, OpacityTakesThePadFacesAndLayingOutAgainStartsFromTheDesign) {
    loadScene("Pads", kPads);
    lay(0, 1, 0.9f);
    // The repeat is the point: scaling from the previous result would give 150 x 0.8 x 0.8 = 96
    // instead of 120.
    lay(0, 1, 0.9f);
    EXPECT_FLOAT_EQ(component<engine::Image>("Canvas/Controls/Gas").color.a, 0.9f);
    EXPECT_EQ(placed("Left").w, 120.f);
    // Going back to medium and right-handed must restore the design exactly, and the stored 0.1 is
    // raised to the minimum of 0.2.
    lay(1, 0, 0.1f);  // back to the design, with the faintest pads the game allows
    EXPECT_EQ(placed("Left"), (engine::UiRect{28, 720 - 28 - 150, 150, 150}));
    EXPECT_EQ(placed("Right").x, 196.f);
    EXPECT_FLOAT_EQ(component<engine::Image>("Canvas/Controls/Left").color.a, 0.2f);
}

}  // namespace
