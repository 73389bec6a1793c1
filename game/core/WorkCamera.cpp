/*
 * Computes a shot, an eye point and a look point, that fits a tool, its targets and the nearest
 * entry of a second list into the part of the picture left clear. aim works out the goal without
 * moving anything; place stores a shot in current_ and moves the transform. onEnable places the
 * goal at once, while lateUpdate blends current_ towards it. Switching views only changes the
 * index, and the blend then carries the camera over.
 */
#include "game/core/WorkCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"

namespace game {

namespace {

constexpr float kMargin = 1.5f;        // metres of room around what is framed
constexpr float kAspect = 16.f / 9.f;  // a landscape phone

// True for the tool itself and for anything parented below it at any depth, which lets
// nearestTarget look past a load already on the tool.
bool carriedBy(const engine::SceneObject& candidate, const engine::SceneObject& tool) {
    for (const engine::SceneObject* o = &candidate; o; o = o->parent()) {
        if (o == &tool)
            return true;
    }
    return false;
}

float groundDistance(glm::vec3 a, glm::vec3 b) {
    a.y = b.y = 0.f;
    return glm::length(a - b);
}

}  // namespace

void WorkCamera::describe(engine::ClassBuilder<WorkCamera>& c) {
    c.doc("Frames a machine's tool and its targets; the View button switches views.");
    c.field("tool", &WorkCamera::tool, "The bucket or hook");
    c.field("targets", &WorkCamera::targets, "What to keep in frame with the tool");
    c.field("nearestOf", &WorkCamera::nearestOf, "Of these, the one nearest the tool is framed");
    c.field("views", &WorkCamera::views, "(yaw, pitch, distance scale, turns with turnWith)");
    c.field("turnWith", &WorkCamera::turnWith, "The turret a turning view follows");
    c.field("follow", &WorkCamera::follow, "Catch-up rate per second");
    c.field("minDistance", &WorkCamera::minDistance, "Closest distance (m)");
    c.field("clearArea", &WorkCamera::clearArea, "Top, bottom, side of the clear picture (-1..1)");
    c.field("view", &WorkCamera::view, "The view in use");
    c.method("SwitchView", &WorkCamera::SwitchView, "Go on to the next view");
}

void WorkCamera::onEnable() {
    place(aim());
}

// The View button switches once per press, whether a key, a pad or a gamepad holds it.
void WorkCamera::update() {
    const bool held = engine::Input::current().button("View");
    if (held && !viewHeld_)
        SwitchView();
    viewHeld_ = held;
}

void WorkCamera::SwitchView() {
    if (views.empty())
        return;
    // The index wraps, so the last view leads back to the first, and a single view stays at 0.
    view = (view + 1) % static_cast<int>(views.size());
}

engine::SceneObject* WorkCamera::nearestTarget() const {
    if (!tool)
        return nullptr;
    const glm::vec3 at = tool->transform().position();
    engine::SceneObject* nearest = nullptr;
    float best = 0.f;
    for (const auto& ref : nearestOf) {
        engine::SceneObject* t = ref.get();
        if (!t || !t->activeInHierarchy() || carriedBy(*t, *tool))
            continue;
        const float d = groundDistance(t->transform().position(), at);
        if (!nearest || d < best) {
            nearest = t;
            best = d;
        }
    }
    return nearest;
}

void WorkCamera::lateUpdate() {
    const Shot goal = aim();
    const float dt = engine::gameTime().unscaledDeltaTime();
    // The share of the gap closed this frame: follow 4 over 0.05 s gives 1 - e^-0.2, about 0.18.
    // It can't exceed 1, so a long frame doesn't overshoot the goal.
    const float k = 1.f - std::exp(-follow * dt);
    place({current_.eye + (goal.eye - current_.eye) * k,
           current_.look + (goal.look - current_.look) * k});
}

glm::vec3 WorkCamera::forwardOf(const glm::vec4& v) const {
    float yaw = v.x;
    // The flag is stored as a float, hence the threshold. atan2(x, z) measures the turret's
    // heading from +Z like the yaw here, so a turret facing +X adds 90 degrees.
    if (v.w > 0.5f && turnWith)
        yaw += glm::degrees(
            std::atan2(turnWith->transform().forward().x, turnWith->transform().forward().z));
    const float y = glm::radians(yaw);
    const float p = glm::radians(v.y);
    // A unit vector: yaw 0 with pitch 0 gives (0, 0, 1), and pitch 40 gives about (0, -0.64,
    // 0.77).
    return {std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p)};
}

// Far enough back along the view's direction that every framed point, with some room round it,
// lies in the part of a landscape picture that the screen's panels leave clear (`clearArea`:
// the top, bottom and side edges of that part, -1..1 up and across the picture).
WorkCamera::Shot WorkCamera::aim() const {
    std::vector<glm::vec3> points;
    if (tool)
        points.push_back(tool->transform().position());
    for (const auto& t : targets) {
        if (t)
            points.push_back(t->transform().position());
    }
    if (const engine::SceneObject* nearest = nearestTarget())
        points.push_back(nearest->transform().position());
    // With nothing to frame, the goal is the present shot, so the blend in lateUpdate leaves the
    // camera still.
    if (points.empty() || views.empty())
        return current_;
    glm::vec3 low = points.front(), high = points.front();
    for (const glm::vec3& p : points) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const glm::vec3 centre = (low + high) * 0.5f;
    const glm::vec4& v = views[std::clamp(view, 0, static_cast<int>(views.size()) - 1)];
    const glm::vec3 forward = forwardOf(v);
    // The pitch has to stay clear of 90 degrees: looking straight down makes this cross product
    // vanish, and it can't be normalized.
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.f, 1.f, 0.f), forward));
    const glm::vec3 up = glm::cross(forward, right);
    const auto* camera = object().getComponent<engine::Camera>();
    const float tanV = std::tan(glm::radians((camera ? camera->fieldOfView : 60.f) * 0.5f));
    // Half the clear part's size in metres, 1 m from the eye. At 60 degrees tanV is about 0.577,
    // so the default clearArea gives about 0.35 up and 0.64 across.
    const float halfHeight = (clearArea.x - clearArea.y) * 0.5f * tanV;
    const float halfWidth = clearArea.z * tanV * kAspect;
    float distance = minDistance;
    for (const glm::vec3& p : points) {
        const glm::vec3 q = p - centre;
        // The depth at which the point and its margin fit both ways. A point 3 m from the centre
        // along up needs (3 + 1.5) / 0.35, about 13 m.
        const float needed = std::max((std::abs(glm::dot(q, up)) + kMargin) / halfHeight,
                                      (std::abs(glm::dot(q, right)) + kMargin) / halfWidth);
        // The depth runs from the eye to the point, but distance runs to the centre. A point 2 m
        // nearer the camera therefore pushes the eye 2 m further back, and one 2 m beyond the
        // centre asks for 2 m less.
        distance = std::max(distance, needed - glm::dot(q, forward));
    }
    distance *= v.z;
    // Tilt so the framed middle sits in the middle of the clear part, not of the picture.
    const float middle = (clearArea.x + clearArea.y) * 0.5f;
    // The default clearArea has its middle at -0.25, below the picture's centre. At 13 m the look
    // point then rises by 0.25 * 13 * 0.577, about 1.9 m, which lowers the framed points in the
    // picture.
    return {centre - forward * distance, centre - up * (middle * distance * tanV)};
}

void WorkCamera::place(const Shot& shot) {
    // Stored so that the next blend starts from this shot.
    current_ = shot;
    transform().setPosition(shot.eye);
    transform().lookAt(shot.look);
}

}  // namespace game
