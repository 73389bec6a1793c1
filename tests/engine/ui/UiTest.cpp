/*
 * Tests the on-screen interface from touch to drawing. Pointer events go to the UI system, a frame
 * is run, and the tests read clicks, input axes or the state of the touched element. The fixture
 * supplies a canvas, helpers that place elements in pixels, and a counter that buttons call by
 * method name. The layout and drawing tests use no pointers: they build a layout from the scenes
 * for a given screen size, then a draw list from that layout, and inspect rects or vertices. At
 * 1280 by 720 a reference pixel is one screen pixel, which the expected numbers rely on.
 */
#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WalkingStick.h"
#include "engine/vehicle/SteeringWheel.h"

using namespace engine;

namespace {

// Counts the clicks that reach it through a button's wired call.
class ClickCounter : public Component {
  public:
    int clicks = 0;
    // Tells which button made the last call, as the tests give overlapping buttons different
    // numbers.
    int lastArg = 0;
    void Count(int arg) {
        ++clicks;
        lastArg = arg;
    }
    // The string must match the one that button() puts into the wired call.
    static void describe(ClassBuilder<ClickCounter>& c) { c.method("Count", &ClickCounter::Count); }
};

class Ui : public ::testing::Test {
  protected:
    void SetUp() override {
        registerEngineComponents();
        Registry::global().add<ClickCounter>("ClickCounter");
        canvasObject = &scenes().createObject("Canvas");
        canvas = canvasObject->addComponent<Canvas>();
        counter = scenes().createObject("Counter").addComponent<ClickCounter>();
        engine.addSystem(&ui);
    }

    // An element at (x, y) of size (w, h) in reference pixels from the canvas's top-left corner.
    SceneObject& element(const char* name, glm::vec2 pos, glm::vec2 size,
                         SceneObject* parent = nullptr) {
        SceneObject& o = scenes().createObject(name, parent ? parent : canvasObject);
        auto* rt = o.addComponent<RectTransform>();
        // With both anchors on one point, sizeDelta is the element's plain size. If a parent is
        // given, the position counts from that parent's corner.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        // The image gives the element something to draw and, through raycastTarget, decides
        // whether it takes touches.
        o.addComponent<Image>();
        return o;
    }

    Button& button(const char* name, glm::vec2 pos, int arg) {
        SceneObject& o = element(name, pos, {200, 100});
        auto* b = o.addComponent<Button>();
        b->onClick.calls.push_back({counter, "Count", arg});
        return *b;
    }

    void tap(glm::vec2 p) {
        // Press and release both arrive before the frame runs, so a tap shorter than a frame has
        // to count.
        ui.pointerDown(UiSystem::kMouse, p);
        ui.pointerUp(UiSystem::kMouse, p);
        engine.runFrame(1.0 / 60);
    }

    Engine engine;
    // Takes the engine in its constructor, so it must be declared after it.
    UiSystem ui{engine};
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    ClickCounter* counter = nullptr;
};

}  // namespace

TEST_F(Ui, TapReachesTheBoundMethodOnlyWhenTheButtonCanBePressed) {
    Button& b = button("Play", {100, 100}, 7);
    tap({150, 150});
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_EQ(counter->lastArg, 7);
    EXPECT_EQ(Button::selected(), &b.object());

    // The button spans x from 100 to 300.
    tap({350, 150});  // beside it
    EXPECT_EQ(counter->clicks, 1);

    b.interactable = false;
    tap({150, 150});
    EXPECT_EQ(counter->clicks, 1);
    // A click made from code is refused under the same condition as a tap.
    EXPECT_FALSE(b.click());

    b.interactable = true;
    b.object().setActive(false);
    tap({150, 150});
    EXPECT_EQ(counter->clicks, 1);

    b.object().setActive(true);
    // The button itself is active and pressable again; a disabled canvas alone is enough to block
    // it.
    canvas->setEnabled(false);
    tap({150, 150});
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_FALSE(b.click());
}

TEST_F(Ui, TheElementDrawnOnTopTakesTheTouchEvenWhenItCannotBePressed) {
    button("Below", {100, 100}, 1);
    Button& above = button("Above", {150, 120}, 2);
    // The point lies in both: Below covers 100 to 300 by 100 to 200, Above 150 to 350 by 120 to
    // 220. Above was created later and is drawn over it.
    tap({200, 150});
    EXPECT_EQ(counter->lastArg, 2);

    above.interactable = false;  // greyed out, but still in the way
    tap({200, 150});
    // Still the one click from the first tap: the blocked touch does not fall through to Below.
    EXPECT_EQ(counter->clicks, 1);

    // Switching this off lets the touch pass to the button underneath.
    above.object().getComponent<Image>()->raycastTarget = false;
    tap({200, 150});
    EXPECT_EQ(counter->clicks, 2);
    EXPECT_EQ(counter->lastArg, 1);
}

TEST_F(Ui, PressReleasedOffTheButtonDoesNotClick) {
    Button& b = button("Play", {100, 100}, 1);
    ui.pointerDown(UiSystem::kMouse, {150, 150});
    engine.runFrame(1.0 / 60);
    EXPECT_TRUE(b.pressed());
    // The press began on the button; moving off before the release is what cancels the click.
    ui.pointerMove(UiSystem::kMouse, {600, 600});
    ui.pointerUp(UiSystem::kMouse, {600, 600});
    engine.runFrame(1.0 / 60);
    EXPECT_FALSE(b.pressed());
    EXPECT_EQ(counter->clicks, 0);
}

TEST_F(Ui, TwoFingersHoldTwoPadsAtOnceAndLettingGoReturnsTheAxesToZero) {
    auto pad = [&](const char* name, glm::vec2 pos, const char* axis, float value) {
        auto* h = element(name, pos, {120, 120}).addComponent<HoldButton>();
        h->axis = axis;
        h->value = value;
        return h;
    };
    pad("Left", {0, 500}, "Horizontal", -1);
    pad("Right", {130, 500}, "Horizontal", 1);
    pad("Accelerate", {1100, 500}, "Vertical", 1);
    ui.pointerDown(1, {60, 560});
    ui.pointerDown(2, {1160, 560});
    engine.runFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(engine.input().axis("Horizontal"), -1.f);
    EXPECT_FLOAT_EQ(engine.input().axis("Vertical"), 1.f);

    ui.pointerDown(3, {190, 560});  // both steering pads: they cancel out
    engine.runFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(engine.input().axis("Horizontal"), 0.f);

    // With finger 1 gone, finger 3 alone holds the right pad, so the sum goes from 0 to 1.
    ui.pointerUp(1, {60, 560});
    ui.pointerMove(2, {700, 300});  // slid off the pedal
    engine.runFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(engine.input().axis("Horizontal"), 1.f);
    EXPECT_FLOAT_EQ(engine.input().axis("Vertical"), 0.f);

    // Finger 3 was never lifted, so this has to release its pad.
    ui.cancelAll();
    engine.runFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(engine.input().axis("Horizontal"), 0.f);
}

// The wheel follows a finger going round its centre, past the half turn without a jump, and
// springs back once let go.
TEST_F(Ui, AFingerTurnsTheSteeringWheelRoundItsCentre) {
    auto* wheel = element("Wheel", {100, 400}, {200, 200}).addComponent<SteeringWheel>();
    // The axis is the turned angle divided by this, so a quarter turn reads 90 / 360 = 0.25.
    wheel->maxAngle = 360.f;
    const glm::vec2 centre{200, 500};
    ui.pointerDown(1, centre + glm::vec2(80, 0));  // on the right of the rim
    engine.runFrame(1.0 / 60);
    // Screen y runs down, so this point is below the centre and going there from the right is
    // clockwise.
    ui.pointerMove(1, centre + glm::vec2(0, 80));  // a quarter turn clockwise: to the right
    engine.runFrame(1.0 / 60);
    EXPECT_NEAR(engine.input().axis("Steer"), 0.25f, 1e-4f);
    // Left, upper left, then top: 180, 225 and 270 degrees from the start. A raw angle from atan2
    // flips sign between the first two, so the wheel must add up small changes instead of using
    // the angle itself.
    for (glm::vec2 p : {glm::vec2(-80, 0), glm::vec2(-56, -56), glm::vec2(0, -80)}) {
        ui.pointerMove(1, centre + p);
        engine.runFrame(1.0 / 60);
    }
    EXPECT_NEAR(engine.input().axis("Steer"), 0.75f, 1e-4f);
    ui.pointerMove(1, centre + glm::vec2(-56, -56));  // back a little, across nothing
    engine.runFrame(1.0 / 60);
    // Back from 270 to 225 degrees: 225 / 360 = 0.625.
    EXPECT_NEAR(engine.input().axis("Steer"), 0.625f, 1e-4f);

    ui.pointerUp(1, centre + glm::vec2(-56, -56));
    // Two seconds for the spring to bring the wheel all the way back.
    for (int i = 0; i < 120; ++i)
        engine.runFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(engine.input().axis("Steer"), 0.f);
}

// The walking stick reads where the thumb is from its middle, out to the rim where the knob
// stops; the screen's up is the stick's up, and letting go (or hiding it) reads 0 everywhere.
TEST_F(Ui, AThumbOnTheWalkingStickGivesADirectionOnTheDrivingAxes) {
    SceneObject& pad = element("Stick", {100, 400}, {240, 240});
    SceneObject& knob = scenes().createObject("Knob", &pad);
    auto* knobRect = knob.addComponent<RectTransform>();
    knobRect->sizeDelta = {100, 100};  // centred: it may travel 70 px to the rim
    auto* stick = pad.addComponent<WalkingStick>();
    stick->knob.reset(&knob);
    // The pad's corner plus half its size: 100 + 120 and 400 + 120.
    const glm::vec2 centre{220, 520};
    // The reach is 70 pixels and the dead zone 0.12 of it. Five pixels are 0.07, so they read 0.
    // Half way is 0.5, which rescales to (0.5 - 0.12) / 0.88, about 0.43, so the axis starts from
    // 0 at the zone's edge. The point (50, 50) is 70.7 away, just past the rim: it is pulled back
    // to 49.5 each way and gives 0.7071 on both axes. Up goes to Gas and down to Brake.
    struct Case {
        glm::vec2 thumb;  // screen pixels from the middle, y down
        float steer, gas, brake;
        glm::vec2 knobAt;
    } cases[] = {
        {{0, 5}, 0, 0, 0, {0, 5}},      // inside the dead zone
        {{0, -70}, 0, 1, 0, {0, -70}},  // up to the rim
        {{300, 0}, 1, 0, 0, {70, 0}},   // far past the rim: the knob stays on it
        {{50, 50}, 0.7071f, 0, 0.7071f, {49.5f, 49.5f}},
        {{-35, 0}, -(0.5f - 0.12f) / 0.88f, 0, 0, {-35, 0}},  // half way: a slow walk
    };
    ui.pointerDown(1, centre);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.thumb.x << ", " << c.thumb.y);
        // The finger stays down between cases, so each reading must depend on its present place
        // and not on the path to it.
        ui.pointerMove(1, centre + c.thumb);
        engine.runFrame(1.0 / 60);
        EXPECT_NEAR(engine.input().axis("Steer"), c.steer, 1e-3f);
        EXPECT_NEAR(engine.input().axis("Gas"), c.gas, 1e-3f);
        EXPECT_NEAR(engine.input().axis("Brake"), c.brake, 1e-3f);
        EXPECT_NEAR(glm::distance(knobRect->anchoredPosition, c.knobAt), 0.f, 0.1f);
    }
    ui.pointerUp(1, centre);
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(engine.input().axis("Steer"), 0.f);
    EXPECT_EQ(knobRect->anchoredPosition, glm::vec2(0.f));

    ui.pointerDown(2, centre + glm::vec2(0, 70));
    engine.runFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(engine.input().axis("Brake"), 1.f);
    // No frame runs between hiding the pad and reading the axis, so the release has to happen at
    // once.
    pad.setActive(false);
    EXPECT_EQ(engine.input().axis("Brake"), 0.f);
}

TEST_F(Ui, FillAmountsClampToZeroToOne) {
    Image* image = element("Bar", {0, 0}, {100, 10}).getComponent<Image>();
    const std::pair<float, float> cases[] = {
        {-0.25f, 0.f}, {0.f, 0.f}, {0.4f, 0.4f}, {1.f, 1.f}, {3.f, 1.f}};
    for (auto [set, want] : cases) {
        // Values beyond either end are stored as the nearest limit, so the getter stays within 0
        // to 1.
        image->setFillAmount(set);
        EXPECT_FLOAT_EQ(image->fillAmount(), want) << set;
    }
}

TEST_F(Ui, LayoutScalesTheReferenceToTheScreenAndFillsFromTheChosenEdge) {
    auto* rt = element("Corner", {0, 0}, {200, 100}).getComponent<RectTransform>();
    // Anchored at the bottom right: at 1280 by 720 the right edge is 1280 - 40 = 1240 and the left
    // 1240 - 200 = 1040; the bottom is 680 and the top 580.
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    rt->anchoredPosition = {-40, -40};
    SceneObject& bar = element("Bar", {40, 40}, {400, 40});
    Image* fill = bar.getComponent<Image>();
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillOrigin = FillOrigin::End;
    fill->setFillAmount(0.25f);

    // The scale is the smaller of width / 1280 and height / 720. At 2400 by 1080 that is 1.5 from
    // the height, so the corner is 300 by 150 and starts at 2400 - 60 - 300 = 2040. At 640 by 480
    // it is 0.5 from the width.
    struct Case {
        glm::vec2 screen;
        UiRect corner;
    } cases[] = {
        {{1280, 720}, {1040, 580, 200, 100}},
        {{1920, 1080}, {1560, 870, 300, 150}},
        {{2400, 1080}, {2040, 870, 300, 150}},  // a wide phone: more room, same size
        {{640, 480}, {520, 410, 100, 50}},      // narrower than 16:9: fits the width, taller canvas
    };
    for (const auto& c : cases) {
        UiLayout layout;
        layout.build(engine.scenes(), c.screen);
        const UiRect* r = layout.rectOf(rt->object());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(*r, c.corner) << c.screen.x << "x" << c.screen.y;
    }

    UiLayout layout;
    layout.build(engine.scenes(), {1280, 720});
    UiDrawList list;
    const auto font = Font::builtIn();
    list.build(layout, *font);
    // The bar's quad: the right quarter of 400 px, from x = 340 to 440.
    bool found = false;
    // Vertices come in fours, one group per quad; the first holds the top left corner and the
    // second the right edge.
    for (std::size_t i = 0; i + 3 < list.vertices().size(); i += 4) {
        const auto& v = list.vertices()[i];
        if (v.position.y == 40.f && v.position.x == 340.f) {
            EXPECT_FLOAT_EQ(list.vertices()[i + 1].position.x, 440.f);
            found = true;
        }
    }
    // Without this the test would pass when no quad matched and nothing was compared.
    EXPECT_TRUE(found);
}

TEST_F(Ui, SliderFollowsTheFingerAndShowsItsValueOnTheFill) {
    SceneObject& track = element("Volume", {100, 100}, {400, 40});
    Image* fill = element("Fill", {0, 0}, {400, 40}, &track).getComponent<Image>();
    // The fill lies over the track, so it must let touches through to the slider.
    fill->raycastTarget = false;
    auto* slider = track.addComponent<Slider>();
    slider->fill = fill;
    ui.pointerDown(UiSystem::kMouse, {200, 120});
    engine.runFrame(1.0 / 60);
    // The track runs from x = 100 to 500: (200 - 100) / 400 = 0.25.
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4);
    EXPECT_NEAR(fill->fillAmount(), 0.25f, 1e-4);
    // Far past the right end: the slider keeps following the finger it was pressed with and stops
    // at 1.
    ui.pointerMove(UiSystem::kMouse, {900, 120});
    engine.runFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
}

TEST(Font, BuiltInAndSystemFontsMeasureText) {
    auto builtIn = Font::builtIn();
    ASSERT_TRUE(builtIn);
    EXPECT_GT(builtIn->measure("GO", 32), 20.f);
    EXPECT_FLOAT_EQ(builtIn->measure("", 32), 0.f);
    const Font& standard = Font::standard();
    // Widths are compared with each other, so the check does not depend on the exact glyphs of the
    // standard font.
    EXPECT_GT(standard.measure("Load the dirt heap", 34), standard.measure("Load", 34));
    // A font that cannot be loaded gives null, so callers have to check the result.
    EXPECT_EQ(Font::load("/nonexistent/font.ttf"), nullptr);
}

TEST_F(Ui, LongTextsWrapToTheLabelWidthAndStayInsideIt) {
    SceneObject& o = element("Objective", {100, 100}, {300, 200});
    // The box's own quad and the text's shadow are switched off so that the vertices below belong
    // to letters.
    o.getComponent<Image>()->setEnabled(false);
    auto* label = o.addComponent<TextLabel>();
    label->text = "Drive the loader to the dirt heap\nand fill the bucket";
    label->fontSize = 28;
    label->shadow = false;
    UiLayout layout;
    layout.build(engine.scenes(), {1280, 720});
    UiDrawList list;
    list.build(layout, Font::standard());
    std::set<float> lineTops;
    for (std::size_t i = 0; i < list.vertices().size(); i += 4) {
        const auto& v = list.vertices()[i];
        // The label spans x from 100 to 400; both sides of each quad have to stay within it.
        EXPECT_GE(v.position.x, 100.f);
        EXPECT_LE(list.vertices()[i + 1].position.x, 400.f);
        lineTops.insert(
            std::round(list.vertices()[i + 2].position.y / 8.f));  // glyph bottoms by line
    }
    EXPECT_GE(lineTops.size(), 3u);
}

// A full-screen opaque fill hides what lies under it: the list starts after it and clears the
// screen to its colour. Only a plain, opaque, square fill of the whole screen may stand in so.
TEST_F(Ui, AFullScreenOpaqueFillStandsInForWhatItHides) {
    element("Under", {100, 100}, {200, 100});
    SceneObject& cover = element("Cover", {0, 0}, {0, 0});
    auto* rt = cover.getComponent<RectTransform>();
    // The minimum anchor stays at the top left, so this stretches the cover over the canvas.
    // sizeDelta then adds to that size, and -4 leaves it 4 pixels short.
    rt->anchorMax = {1, 1};
    // Created last, so it is drawn after the cover and has to survive in the list.
    element("Over", {300, 300}, {50, 50});
    Image* image = cover.getComponent<Image>();
    struct Case {
        const char* what;
        Color color;
        float corner;
        glm::vec2 sizeDelta;
        bool hides;
    } cases[] = {
        {"opaque, whole screen", {0.1f, 0.2f, 0.3f, 1.f}, 0, {0, 0}, true},
        {"see-through", {0.1f, 0.2f, 0.3f, 0.9f}, 0, {0, 0}, false},
        {"rounded", {0.1f, 0.2f, 0.3f, 1.f}, 12, {0, 0}, false},
        {"short of the edge", {0.1f, 0.2f, 0.3f, 1.f}, 0, {-4, 0}, false},
    };
    const auto font = Font::builtIn();
    for (const auto& c : cases) {
        image->color = c.color;
        image->cornerRadius = c.corner;
        rt->sizeDelta = c.sizeDelta;
        // Colour, corner and size were just changed, so the layout and list are built afresh for
        // each case.
        UiLayout layout;
        layout.build(engine.scenes(), {1280, 720});
        UiDrawList list;
        list.build(layout, *font);
        EXPECT_EQ(list.backdrop().has_value(), c.hides) << c.what;
        // Quads of four corners: the cover and what is under it go when it hides them.
        EXPECT_EQ(list.vertices().size() / 4, c.hides ? 1u : 3u) << c.what;
        if (c.hides) {
            EXPECT_FLOAT_EQ(list.vertices()[0].position.x, 300.f) << "what is over it stays";
        }
    }
}
