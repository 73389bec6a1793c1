/*
 * Counts and logs the colliders that enter and leave a trigger volume. Both callbacks build their
 * line from name(), which picks the label or the object's name, and from describeOther, which
 * identifies the visitor.
 */
#include "engine/physics/TriggerLog.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace engine {

const std::string& TriggerLog::name() const {
    return label.empty() ? object().name() : label;
}

namespace {

// "Body" of "Pickup" (tag Player): the collider's object, and the body it belongs to.
std::string describeOther(Collider& other) {
    std::string text = fmt::format("\"{}\"", other.object().name());
    // A collider on the body's own object would name the same object twice, so " of" is added only
    // when the two differ.
    if (RigidBody* body = other.attachedRigidbody(); body && &body->object() != &other.object()) {
        text += fmt::format(" of \"{}\"", body->object().name());
    }
    return text + fmt::format(" (tag {})", other.object().tag());
}

}  // namespace

void TriggerLog::onTriggerEnter(Collider& other) {
    ++enterCount;
    Log::info(fmt::format("trigger \"{}\" entered by {}", name(), describeOther(other)));
}

void TriggerLog::onTriggerExit(Collider& other) {
    // Counted before the logExits test, so exitCount is right even when exits are not logged.
    ++exitCount;
    if (!logExits)
        return;
    Log::info(fmt::format("trigger \"{}\" left by {}", name(), describeOther(other)));
}

void TriggerLog::describe(ClassBuilder<TriggerLog>& c) {
    c.doc("Logs every body that enters (and optionally leaves) this object's trigger volumes.");
    c.field("label", &TriggerLog::label, "Name used in the log line; the object's name if empty");
    c.field("logExits", &TriggerLog::logExits, "Also log bodies that leave");
}

}  // namespace engine
