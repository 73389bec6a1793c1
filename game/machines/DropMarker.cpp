/*
 * Casts a ray straight down from the load's position once a frame and lays a disc and a line along
 * the result. The outcome is also left in `overGround` and `height` for others to read. Each path
 * through the update ends up showing or hiding both objects together.
 */
#include "game/machines/DropMarker.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace game {

void DropMarker::describe(engine::ClassBuilder<DropMarker>& c) {
    c.doc("Disc and plumb line on the ground straight below a carried load.");
    c.field("source", &DropMarker::source, "The bucket or hook");
    c.field("offset", &DropMarker::offset, "Where the load sits, in the source's space");
    c.field("disc", &DropMarker::disc, "The disc placed where the load would land");
    c.field("line", &DropMarker::line, "A unit-tall cylinder stretched down to the disc");
    c.field("maxDistance", &DropMarker::maxDistance, "How far down to look (m)");
    c.field("height", &DropMarker::height, "Read: metres from the load down to the surface");
    c.field("overGround", &DropMarker::overGround, "Read: something lies below within reach");
}

// After the machines have moved, so the marker sits under the bucket of this frame.
void DropMarker::lateUpdate() {
    engine::PhysicsWorld* world = engine::PhysicsWorld::find();
    // Cleared before the early returns, so they report no ground; `height` keeps its last value
    // then and means something only while this is true.
    overGround = false;
    if (!source || !world) {
        show(false);
        return;
    }
    const glm::vec3 from = source->transform().transformPoint(offset);
    engine::RaycastOptions options;
    // The tool's own body, and what it carries (a carried load's collider is off or a trigger),
    // are not where the load would land.
    options.ignoreBody = source->getComponentInParent<engine::RigidBody>();
    engine::RaycastHit hit;
    if (!world->raycast(from, {0.f, -1.f, 0.f}, maxDistance, hit, options)) {
        show(false);
        return;
    }
    overGround = true;
    height = hit.distance;
    show(true);
    // Raised 3 cm so the disc does not lie in the same plane as the surface.
    if (disc)
        disc->transform().setPosition(hit.point + glm::vec3(0.f, 0.03f, 0.f));
    // The cylinder is centred between load and surface: from 5 m up to ground at 1 m it sits at 3
    // m, 4 tall. The world rotation is reset so that it stays upright.
    if (line) {
        line->transform().setPosition((from + hit.point) * 0.5f);
        line->transform().setRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        const glm::vec3 scale = line->transform().localScale();
        line->transform().setLocalScale({scale.x, hit.distance, scale.z});
    }
}

void DropMarker::onDisable() {
    show(false);
}

// Objects already in the wanted state are not touched, as this runs every frame.
void DropMarker::show(bool visible) {
    if (disc && disc->activeSelf() != visible)
        disc->setActive(visible);
    if (line && line->activeSelf() != visible)
        line->setActive(visible);
}

}  // namespace game
