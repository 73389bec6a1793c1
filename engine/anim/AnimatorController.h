#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Asset.h"

namespace engine {

// The states of an animator and the ways between them.
//
//   { "parameters": [ { "name": "Vibrate", "type": "bool" }, { "name": "PickObject", "type":
//   "trigger" } ],
//     "defaultState": "Idle",
//     "states": [ { "name": "Idle", "clip": "animations/idle", "loop": true },
//                 { "name": "Pick", "clip": "animations/pick", "length": 1.2 } ],
//     "transitions": [ { "from": "Idle", "to": "Pick", "conditions": [ { "parameter": "PickObject"
//     } ] },
//                      { "from": "Pick", "to": "Idle", "exitTime": true } ] }
//
// A state may list behaviours that hear when it is entered and left:
//   { "name": "Graze", "clip": "animations/graze", "behaviours": [ { "type": "RootMotionOff" } ] }
// "from": "any" leaves from every state. A bool condition holds when the parameter equals
// "value" (true unless given); a trigger condition holds while the trigger is set and uses it up.
class AnimatorController : public Asset {
  public:
    enum class ParameterType { Bool, Trigger };
    struct Parameter {
        std::string name;
        ParameterType type;
        bool initial = false;
    };
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float length = 0.f;  // 0: the clip's length
        float speed = 1.f;
        bool loop = false;
        std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
        float lengthInSeconds() const;
    };
    struct Condition {
        std::string parameter;
        bool value = true;
    };
    struct Transition {
        std::string from;  // "any" for every state
        std::string to;
        std::vector<Condition> conditions;
        bool exitTime = false;  // only once the state has played to its end
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::string defaultState;

    const State* state(const std::string& name) const;
    const Parameter* parameter(const std::string& name) const;

    using ClipLoader =
        std::function<std::shared_ptr<AnimationClip>(const std::string& path, std::string& error)>;
    static std::shared_ptr<AnimatorController> fromJson(const nlohmann::json& d,
                                                        const ClipLoader& loadClip,
                                                        std::string& error);
    // A controller of one state playing one clip: an animator set up with just a clip.
    static std::shared_ptr<AnimatorController> single(std::shared_ptr<AnimationClip> clip);
};

}  // namespace engine
