/*
 * Moves a camera each frame so that a tool, the ground below it and its nearest active target stay
 * in view. lateUpdate reads the button and then calls aim, which boxes those points, takes a
 * direction from heading and the current view, and eases the stored eye and look points towards
 * the result. onEnable clears placed_, so the next frame jumps to the goal instead of easing from
 * an old place. The camera isn't moved while the tool is unset or views is empty.
 */
#include "game/core/ToolCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/input/Input.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"

namespace game {

namespace {

const char* kViewButton = "View";

// Walks up the parents, starting with the candidate itself. Without this check a load hanging on
// the tool would usually win as the nearest target.
bool carriedBy(const engine::SceneObject& candidate, const engine::SceneObject& tool) {
    for (const engine::SceneObject* o = &candidate; o; o = o->parent()) {
        if (o == &tool)
            return true;
    }
    return false;
}

float groundDistance(glm::vec3 a, glm::vec3 b) {
    // Height is dropped, so a hook 10 m above a pipe and 3 m to its side counts as 3 m away.
    a.y = b.y = 0.f;
    return glm::length(a - b);
}

}  // namespace

void ToolCamera::describe(engine::ClassBuilder<ToolCamera>& c) {
    c.doc("Work camera: keeps a tool and its nearest target in frame; the View button switches.");
    c.field("tool", &ToolCamera::tool, "The hook, grab or bucket");
    c.field("pivot", &ToolCamera::pivot, "The machine's centre of work (mast, turret)");
    c.field("targets", &ToolCamera::targets, "What the tool works on; the nearest is framed");
    c.field("views", &ToolCamera::views,
            "Per view: turn from the work line (deg, + right), look down (deg), nearest (m)");
    c.field("view", &ToolCamera::view, "The view shown");
    c.field("margin", &ToolCamera::margin, "Metres kept clear round what is framed");
    c.field("damping", &ToolCamera::damping, "How quickly it settles, per second");
    c.field("fieldOfView", &ToolCamera::fieldOfView, "Vertical degrees, without a Camera");
    c.method("NextView", &ToolCamera::NextView, "Step to the next view");
}

// It starts in place at its first frame, once the machine has hung its hook.
void ToolCamera::onEnable() {
    // A button already held on enabling doesn't count as a new press; it has to be released first.
    viewHeld_ = engine::Input::current().button(kViewButton);
    placed_ = false;
}

// Real time, so the view settles at the same pace at any frame rate, frozen or not.
void ToolCamera::lateUpdate() {
    if (viewPressed())
        NextView();
    const float dt = engine::gameTime().unscaledDeltaTime();
    // The share of the remaining way covered this frame: damping 4 over 0.1 s gives 1 - e^-0.4,
    // about 0.33, and two frames of 0.05 s add up to the same.
    aim(placed_ ? 1.f - std::exp(-damping * dt) : 1.f);
    placed_ = true;
}

bool ToolCamera::viewPressed() {
    const bool held = engine::Input::current().button(kViewButton);
    const bool pressed = held && !viewHeld_;
    viewHeld_ = held;
    return pressed;
}

void ToolCamera::NextView() {
    if (views.empty())
        return;
    // A negative view counts as 0 before the step. With two views, 0 goes to 1 and 1 back to 0.
    view = (std::max(view, 0) + 1) % static_cast<int>(views.size());
}

engine::SceneObject* ToolCamera::framedTarget() const {
    if (!tool)
        return nullptr;
    const glm::vec3 at = tool->transform().position();
    engine::SceneObject* nearest = nullptr;
    float best = 0.f;
    for (const auto& ref : targets) {
        engine::SceneObject* t = ref.get();
        if (!t || !t->activeInHierarchy() || carriedBy(*t, *tool))
            continue;
        const float d = groundDistance(t->transform().position(), at);
        // The strict comparison keeps the earlier list entry when two are equally near.
        if (!nearest || d < best) {
            nearest = t;
            best = d;
        }
    }
    return nearest;
}

// Out from the machine through the tool, on the ground plane.
glm::vec3 ToolCamera::heading() const {
    // The tool must be set here; aim checks that before calling.
    const glm::vec3 from = pivot ? pivot->transform().position() : transform().position();
    glm::vec3 out = tool->transform().position() - from;
    out.y = 0.f;
    // This close to the pivot a small move of the tool would swing the direction widely, so the
    // pivot's own forward is used.
    if (glm::length(out) < 1.f && pivot) {
        out = pivot->transform().forward();
        out.y = 0.f;
    }
    // A vector of almost no length can't be normalized, so +Z takes its place.
    return glm::length(out) > 1e-4f ? glm::normalize(out) : glm::vec3(0.f, 0.f, 1.f);
}

// Frames the tool, the ground under it and the nearest target as one ball, seen along the
// view's direction from just far enough away.
void ToolCamera::aim(float blend) {
    if (!tool || views.empty())
        return;
    const glm::vec3 hook = tool->transform().position();
    const engine::SceneObject* target = framedTarget();
    const float groundY = target  ? target->transform().position().y
                          : pivot ? pivot->transform().position().y
                                  : hook.y;
    // Taking both min and max also handles a tool below the ground height, such as a bucket in a
    // pit.
    glm::vec3 low = glm::min(hook, glm::vec3(hook.x, groundY, hook.z));
    glm::vec3 high = glm::max(hook, glm::vec3(hook.x, groundY, hook.z));
    if (target) {
        low = glm::min(low, target->transform().position());
        high = glm::max(high, target->transform().position());
    }
    const glm::vec3 centre = (low + high) * 0.5f;
    // Half the box's diagonal reaches its corners: a box of 6 by 8 by 0 m gives 5 m, and 7.5 m
    // with the default margin.
    const float radius = glm::length(high - low) * 0.5f + margin;

    // Clamped because view is a public field and can hold an index outside the list.
    const glm::vec3& v = views[std::clamp(view, 0, static_cast<int>(views.size()) - 1)];
    const glm::vec3 across =
        glm::angleAxis(glm::radians(v.x), glm::vec3(0.f, 1.f, 0.f)) * heading();
    const float down = glm::radians(v.y);
    const glm::vec3 lookDir =
        glm::normalize(across * std::cos(down) + glm::vec3(0.f, -std::sin(down), 0.f));
    const auto* camera = object().getComponent<engine::Camera>();
    const float halfFov = glm::radians((camera ? camera->fieldOfView : fieldOfView) * 0.5f);
    // A ball just touches the edges of the view at radius / sin(half angle): 7.5 m at 55 degrees
    // needs about 16.2 m. The view's own nearest distance is the lower limit.
    const float distance = std::max(v.z, radius / std::sin(halfFov));

    // The eased points are kept in position_ and look_, so each frame goes on from the last result
    // and not from the transform.
    position_ = glm::mix(position_, centre - lookDir * distance, blend);
    look_ = glm::mix(look_, centre, blend);
    transform().setPosition(position_);
    transform().lookAt(look_);
}

}  // namespace game
