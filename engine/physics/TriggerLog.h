#pragma once

#include <string>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

// Writes a log line for every body that enters or leaves this object's trigger volumes, so a
// scenario (or a designer) can see what reached a place:
//   trigger "Finish" entered by "Body" of "Pickup" (tag Player)
class TriggerLog : public Component {
  public:
    std::string label;  // the name used in the line; the object's name when empty
    bool logExits = false;
    int enterCount = 0;
    int exitCount = 0;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void describe(ClassBuilder<TriggerLog>& c);

  private:
    const std::string& name() const;
};

}  // namespace engine
