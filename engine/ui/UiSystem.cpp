/*
 * Queues pointer events as they arrive and replays them in order at the start of the next frame,
 * once the layout has been rebuilt. A press hit-tests that layout and records what it grabbed
 * under the finger's id; moves and the lift work from the record, so a finger stays bound to what
 * it first touched. The control's rectangle is copied into the record too, so later moves are
 * measured against where the control was when pressed.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/component/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Slider.h"

namespace engine {

void UiSystem::pointerDown(int id, glm::vec2 p) {
    pending_.push_back({Kind::Down, id, p});
}
void UiSystem::pointerMove(int id, glm::vec2 p) {
    pending_.push_back({Kind::Move, id, p});
}
void UiSystem::pointerUp(int id, glm::vec2 p) {
    pending_.push_back({Kind::Up, id, p});
}
void UiSystem::cancelAll() {
    pending_.push_back({Kind::Cancel, 0, {}});
}

void UiSystem::beginFrame() {
    layout_.build(engine_.scenes(), screen_);
    // The queue is emptied before any event is handled, so an event queued by a control's own code
    // waits for the next frame and cannot disturb this loop.
    auto events = std::move(pending_);
    pending_.clear();
    for (const auto& e : events)
        handle(e);
}

void UiSystem::handle(const Event& e) {
    switch (e.kind) {
        case Kind::Down:
            press(e.id, e.position);
            break;
        case Kind::Move:
            if (auto it = fingers_.find(e.id); it != fingers_.end())
                drag(it->second, e.position);
            break;
        case Kind::Up:
            release(e.id, e.position, true);
            break;
        case Kind::Cancel:
            // release() erases the entry it is given, so the loop takes the first one again until
            // none is left.
            while (!fingers_.empty())
                release(fingers_.begin()->first, {}, false);
            break;
    }
}

void UiSystem::press(int id, glm::vec2 p) {
    // A second press with an id still on record ends the earlier one without a click, so its
    // control is not left held.
    release(id, p, false);
    const UiLayout::Hit hit = layout_.hitTest(p);
    if (!hit)
        return;
    Finger f;
    f.controlRect = hit.controlRect;
    if (hit.button && hit.button->interactable) {
        f.button = hit.button;
        hit.button->setPressed(true);
    }
    if (hit.hold && hit.hold->interactable && hit.hold->isActiveAndEnabled()) {
        f.hold = hit.hold;
        hit.hold->setHeld(true);
    }
    if (hit.slider && hit.slider->interactable)
        f.slider = hit.slider;
    if (hit.dragger && hit.dragOwner->isActiveAndEnabled()) {
        f.dragOwner = hit.dragOwner;
        f.dragger = hit.dragger;
        hit.dragger->beginDrag(p, f.controlRect);
    }
    fingers_[id] = f;
    // The press counts as a first move, so a slider jumps to the touched point at once.
    drag(fingers_[id], p);
}

void UiSystem::drag(Finger& f, glm::vec2 p) {
    if (Slider* s = f.slider.get(); s && f.controlRect.w > 0) {
        // With the control at x = 100 and 200 wide, a finger at 150 gives 0.25.
        s->setNormalizedValue(std::clamp((p.x - f.controlRect.x) / f.controlRect.w, 0.f, 1.f));
    }
    // A finger that slides off a pad lets go of it, as a thumb sliding off a pedal would.
    if (HoldButton* h = f.hold.get())
        h->setHeld(f.controlRect.contains(p));
    if (Button* b = f.button.get())
        b->setPressed(f.controlRect.contains(p));
    // A wheel keeps turning while the finger strays off it, as a hand on a real one would.
    if (f.dragOwner)
        f.dragger->drag(p, f.controlRect);
}

void UiSystem::release(int id, glm::vec2 p, bool click) {
    auto it = fingers_.find(id);
    if (it == fingers_.end())
        return;
    // The record is copied and erased before any control's code runs.
    Finger f = it->second;
    fingers_.erase(it);
    if (HoldButton* h = f.hold.get())
        h->setHeld(false);
    if (f.dragOwner)
        f.dragger->endDrag();
    Button* b = f.button.get();
    if (!b)
        return;
    b->setPressed(false);
    if (click && f.controlRect.contains(p))
        b->click();
}

}  // namespace engine
