/*
 * Connects an object's enabling and disabling to call lists filled in the scene. invokeOnEnable
 * guards only the automatic run on enabling: the manual call runs the same list regardless, and
 * the disable list has no switch. It also offers an analytics call that such a list can name.
 */
#include "game/course/InvokeEventsOnEnable.h"

#include "engine/platform/Engine.h"
#include "engine/services/AnalyticsSdk.h"

namespace game {

void InvokeEventsOnEnable::describe(engine::ClassBuilder<InvokeEventsOnEnable>& c) {
    c.doc("Scene-wired calls when switched on and off.");
    c.field("invokeOnEnable", &InvokeEventsOnEnable::invokeOnEnable,
            "Run eventsOnEnable on enable");
    c.field("eventsOnEnable", &InvokeEventsOnEnable::eventsOnEnable);
    c.field("eventsOnDisable", &InvokeEventsOnEnable::eventsOnDisable);
    c.method("InvokeEventsManually", &InvokeEventsOnEnable::InvokeEventsManually,
             "Run eventsOnEnable now");
    c.method("ReportDesignEvent", &InvokeEventsOnEnable::ReportDesignEvent,
             "Send one analytics design event with this identifier");
}

void InvokeEventsOnEnable::onEnable() {
    if (invokeOnEnable)
        eventsOnEnable.invoke();
}

void InvokeEventsOnEnable::onDisable() {
    eventsOnDisable.invoke();
}

void InvokeEventsOnEnable::InvokeEventsManually() {
    eventsOnEnable.invoke();
}

void InvokeEventsOnEnable::ReportDesignEvent(std::string eventSyntax) {
    // The engine must exist before current() is asked for; without it, or without an analytics
    // service, the event is dropped.
    if (!engine::Engine::exists())
        return;
    if (auto* sdk = engine::Engine::current().service<engine::AnalyticsSdk>())
        sdk->sendDesignEvent(eventSyntax);
}

}  // namespace game
