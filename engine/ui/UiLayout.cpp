/*
 * Flattens the active canvases into one list of screen rectangles, then answers touch queries from
 * it. build() gathers and sorts the canvases and walk() adds parents before children, so a later
 * element lies above an earlier one. UiDrawList paints the list forwards and hitTest() searches it
 * backwards, which makes touches agree with what is seen. Elements point to live scene objects, so
 * the list must be rebuilt before it is queried once any of them are destroyed.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiStyle.h"

namespace engine {
namespace {

struct CanvasRoot {
    Canvas* canvas;
    std::size_t order;
};

void findCanvases(SceneObject& o, std::vector<CanvasRoot>& out) {
    if (!o.activeSelf() || o.destroyQueued())
        return;
    if (Canvas* c = o.getComponent<Canvas>()) {
        // A disabled canvas is left out and the search still stops here, so canvases nested below
        // it stay hidden too.
        if (c->enabled())
            out.push_back({c, out.size()});
        return;  // a canvas owns everything below it
    }
    for (std::size_t i = 0; i < o.childCount(); ++i)
        findCanvases(*o.child(i), out);
}

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

bool isPressedLook(const SceneObject& o) {
    // A control that is disabled while still held does not look pressed.
    if (const Button* b = o.getComponent<Button>(); b && b->pressed() && b->interactable)
        return true;
    const HoldButton* h = o.getComponent<HoldButton>();
    return h && h->held() && h->interactable;
}

// The tint of a control that cannot be pressed; white for everything else.
Color greyTint(const SceneObject& o) {
    if (const Button* b = o.getComponent<Button>(); b && !b->interactable)
        return b->disabledTint;
    if (const HoldButton* h = o.getComponent<HoldButton>(); h && !h->interactable) {
        return UiStyle::disabledTint;
    }
    const Slider* s = o.getComponent<Slider>();
    return s && !s->interactable ? UiStyle::disabledTint : Color{};
}

}  // namespace

void UiLayout::build(const SceneManager& scenes, glm::vec2 screenSize) {
    elements_.clear();
    screen_ = screenSize;
    scale_ = Canvas::scaleFor(screenSize.x, screenSize.y);
    std::vector<CanvasRoot> canvases;
    for (Scene* scene : scenes.loadedScenes()) {
        for (std::size_t i = 0; i < scene->rootCount(); ++i)
            findCanvases(*scene->root(i), canvases);
    }
    // Stable, so canvases with equal sortOrder stay in the order they were found: A(0), B(5), C(0)
    // becomes A, C, B.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const CanvasRoot& a, const CanvasRoot& b) {
                         return a.canvas->sortOrder < b.canvas->sortOrder;
                     });
    // Layout runs in reference pixels and walk() multiplies by the scale at the end. At scale 2, a
    // 2560 x 1440 screen is laid out as 1280 x 720.
    const UiRect reference{0, 0, screenSize.x / scale_, screenSize.y / scale_};
    for (const auto& root : canvases)
        walk(root.canvas->object(), reference, Color{});
}

void UiLayout::walk(SceneObject& o, const UiRect& parentRef, Color tint) {
    if (!o.activeSelf() || o.destroyQueued())
        return;
    UiRect ref = parentRef;
    // An object without a RectTransform, or one carrying a Canvas, takes over its parent's
    // rectangle unchanged.
    if (const RectTransform* rt = o.getComponent<RectTransform>();
        rt && !o.getComponent<Canvas>()) {
        // This scale reaches the children only through the rectangle they are placed in: their
        // anchors follow it, but a child's sizeDelta keeps its own size.
        glm::vec2 scale(o.transform().localScale());
        if (isPressedLook(o))
            scale *= UiStyle::pressedScale;
        ref = placeRect(*rt, parentRef, scale);
    }
    // The tint multiplies down the tree, so a greyed button greys its label and icon as well.
    tint = multiply(tint, greyTint(o));
    Element e;
    e.object = &o;
    e.rect = {ref.x * scale_, ref.y * scale_, ref.w * scale_, ref.h * scale_};
    e.tint = tint;
    if (Image* image = o.getComponent<Image>(); image && image->enabled())
        e.image = image;
    if (TextLabel* label = o.getComponent<TextLabel>(); label && label->enabled())
        e.label = label;
    // Added even without an image or label, so that rectOf() also finds bare containers and
    // controls.
    elements_.push_back(e);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        walk(*o.child(i), ref, tint);
}

UiLayout::Hit UiLayout::hitTest(glm::vec2 point) const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        // Text alone catches no touch. The first image that does ends the search, even with no
        // control above it, which is how a panel blocks the buttons it covers.
        if (!it->image || !it->image->raycastTarget || !it->rect.contains(point))
            continue;
        Hit hit;
        hit.object = it->object;
        // The control is the nearest ancestor (or the element itself) that reacts to touches.
        for (SceneObject* o = it->object; o && !o->getComponent<Canvas>(); o = o->parent()) {
            hit.button = o->getComponent<Button>();
            hit.hold = o->getComponent<HoldButton>();
            hit.slider = o->getComponent<Slider>();
            for (const auto& c : o->components()) {
                if (auto* d = dynamic_cast<DragHandler*>(c.get())) {
                    hit.dragOwner = c.get();
                    hit.dragger = d;
                    break;
                }
            }
            if (hit.button || hit.hold || hit.slider || hit.dragger) {
                // The rectangle is that of the control, which may be larger than the child image
                // that was touched.
                if (const UiRect* r = rectOf(*o))
                    hit.controlRect = *r;
                break;
            }
        }
        return hit;
    }
    return {};
}

// The pointer leads into the element list and is good only until the next build(). Null means the
// object was not laid out, for instance because it is inactive.
const UiRect* UiLayout::rectOf(const SceneObject& object) const {
    for (const auto& e : elements_) {
        if (e.object == &object)
            return &e.rect;
    }
    return nullptr;
}

SceneObject* UiLayout::coverOf(const SceneObject& control) const {
    const UiRect* rect = rectOf(control);
    if (!rect)
        return nullptr;
    // Only the centre is tested. A button's own icon there resolves to the button and gives null,
    // while a panel lying over it is returned as the cover.
    const Hit hit = hitTest(rect->centre());
    if (!hit)
        return nullptr;
    auto owns = [&](const Component* c) { return c && &c->object() == &control; };
    if (owns(hit.button) || owns(hit.hold) || owns(hit.slider))
        return nullptr;
    return hit.object;
}

}  // namespace engine
