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
//   "trigger" }, { "name": "Speed", "type": "float" } ],
//     "defaultState": "Idle",
//     "states": [ { "name": "Idle", "clip": "animations/idle", "loop": true },
//                 { "name": "Walk", "clip": "animations/walk", "loop": true, "speed": 0.4,
//                   "speedParameter": "Speed" },
//                 { "name": "Pick", "clip": "animations/pick", "length": 1.2 } ],
//     "transitions": [ { "from": "Idle", "to": "Pick", "conditions": [ { "parameter": "PickObject"
//     } ] },
//                      { "from": "Idle", "to": "Walk", "duration": 0.2,
//                        "conditions": [ { "parameter": "Speed", "greater": 0.2 } ] },
//                      { "from": "Pick", "to": "Idle", "exitTime": true } ] }
//
// A state may list behaviours that hear when it is entered and left:
//   { "name": "Graze", "clip": "animations/graze", "behaviours": [ { "type": "RootMotionOff" } ] }
// "from": "any" leaves from every state. A bool condition holds when the parameter equals
// "value" (true unless given); a trigger condition holds while the trigger is set and uses it up;
// a float condition holds while the parameter is "greater" or "less" than its threshold. A state
// with a "speedParameter" plays at its speed times that parameter (a walk that keeps pace with
// the feet). A transition with a "duration" blends from the pose it left over that many seconds.
class AnimatorController : public Asset {
  public:
    enum class ParameterType { Bool, Trigger, Float };
    struct Parameter {
        std::string name;
        ParameterType type;
        float initial = 0.f;  // bools and triggers: 0 or 1
    };
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float length = 0.f;  // 0: the clip's length
        float speed = 1.f;
        bool loop = false;
        std::string speedParameter;  // empty: plays at `speed`
        std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
        float lengthInSeconds() const;
    };
    struct Condition {
        enum class Test { Equals, Greater, Less };
        std::string parameter;
        bool value = true;  // for Equals
        Test test = Test::Equals;
        float threshold = 0.f;  // for Greater and Less
        bool holds(float parameterValue) const;
    };
    struct Transition {
        std::string from;  // "any" for every state
        std::string to;
        std::vector<Condition> conditions;
        bool exitTime = false;  // only once the state has played to its end
        float duration = 0.f;   // seconds of blending from the pose it left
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
