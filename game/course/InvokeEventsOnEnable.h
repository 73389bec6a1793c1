#pragma once

#include <string>

#include "engine/component/Component.h"
#include "engine/reflect/CallList.h"
#include "engine/reflect/Registry.h"

namespace game {

// Runs calls wired in the scene when its object is switched on and off.
class InvokeEventsOnEnable : public engine::Component {
  public:
    bool invokeOnEnable = true;
    engine::CallList eventsOnEnable;
    engine::CallList eventsOnDisable;

    void onEnable() override;
    void onDisable() override;

    void InvokeEventsManually();
    // Sends the identifier as it is, without the game's usual prefixes.
    void ReportDesignEvent(std::string eventSyntax);

    static void describe(engine::ClassBuilder<InvokeEventsOnEnable>& c);
};

}  // namespace game
