#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/component/Component.h"

namespace engine {

class Animator;

// Behaviour that sits on a state of an animator controller instead of on a scene object: the
// animator tells it when that state is entered and left. It is declared and registered like a
// component, so its fields are described and checked in the one list, but it has no object. One
// copy serves every animator that plays the controller, so it is handed the animator and keeps
// nothing of its own between calls.
class StateMachineBehaviour : public Component {
  public:
    virtual void onStateEnter(Animator& /*animator*/) {}
    virtual void onStateExit(Animator& /*animator*/) {}

    // Makes the behaviour that a state lists, { "type": "RootMotionOff", ...fields }, from the
    // registered classes. Null with `error` set for an unknown class, one that is no state
    // behaviour, or a bad field.
    static std::unique_ptr<StateMachineBehaviour> fromJson(const nlohmann::json& d,
                                                           std::string& error);
};

}  // namespace engine
