#include "engine/physics/TriggerLog.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace engine {

const std::string& TriggerLog::name() const {
    return label.empty() ? object().name() : label;
}

void TriggerLog::onTriggerEnter(Collider& other) {
    ++enterCount;
    Log::info(fmt::format("trigger \"{}\" entered by \"{}\" (tag {})", name(),
                          other.object().name(), other.object().tag()));
}

void TriggerLog::onTriggerExit(Collider& other) {
    ++exitCount;
    if (!logExits)
        return;
    Log::info(fmt::format("trigger \"{}\" left by \"{}\" (tag {})", name(), other.object().name(),
                          other.object().tag()));
}

void TriggerLog::describe(ClassBuilder<TriggerLog>& c) {
    c.doc("Logs every body that enters (and optionally leaves) this object's trigger volumes.");
    c.field("label", &TriggerLog::label, "Name used in the log line; the object's name if empty");
    c.field("logExits", &TriggerLog::logExits, "Also log bodies that leave");
}

}  // namespace engine
