#include "game/machines/DropMarker.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace game {

void DropMarker::describe(engine::ClassBuilder<DropMarker>& c) {
    c.doc("Marks the ground under a tool with a disc and a plumb line.");
    c.field("tool", &DropMarker::tool, "The hook, grab or bucket");
    c.field("spot", &DropMarker::spot, "Child disc laid on the surface");
    c.field("line", &DropMarker::line, "Child plumb line, unit long along Y");
    c.field("reach", &DropMarker::reach, "Metres looked down");
    c.field("lift", &DropMarker::lift, "Metres above the surface");
    c.field("height", &DropMarker::height, "Read: metres from the tool down to the surface");
    c.field("overGround", &DropMarker::overGround, "Read: something lies below within reach");
}

void DropMarker::start() {
    if (line)
        lineThickness_ = line->transform().localScale().x;
}

// Late, after the crane has moved and its hook has been hung this frame. The tool's own body,
// and what it carries (a carried load's collider is off or a trigger), are not the ground.
void DropMarker::lateUpdate() {
    engine::PhysicsWorld* world = engine::PhysicsWorld::find();
    if (!tool || !world) {
        show(false);
        return;
    }
    const glm::vec3 from = tool->transform().position();
    engine::RaycastOptions options;
    options.ignoreBody = tool->getComponentInParent<engine::RigidBody>();
    engine::RaycastHit hit;
    overGround = world->raycast(from, {0.f, -1.f, 0.f}, reach, hit, options);
    show(overGround);
    if (!overGround)
        return;
    height = hit.distance;
    transform().setPositionAndRotation(hit.point + glm::vec3(0.f, lift, 0.f),
                                       glm::quat(1.f, 0.f, 0.f, 0.f));
    if (line) {
        const float rise = std::max(height - lift, 0.01f);
        line->transform().setLocalPosition({0.f, rise * 0.5f, 0.f});
        line->transform().setLocalScale({lineThickness_, rise, lineThickness_});
    }
}

void DropMarker::show(bool shown) {
    engine::setActive(spot, shown);
    engine::setActive(line, shown);
}

}  // namespace game
