#include "engine/anim/AnimatorController.h"

namespace engine {

float AnimatorController::State::lengthInSeconds() const {
    const float base = length > 0 ? length : (clip ? clip->length : 0.f);
    return speed > 0 ? base / speed : base;
}

const AnimatorController::State* AnimatorController::state(const std::string& name) const {
    for (const auto& s : states) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

const AnimatorController::Parameter* AnimatorController::parameter(const std::string& name) const {
    for (const auto& p : parameters) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::fromJson(const nlohmann::json& d,
                                                                 const ClipLoader& loadClip,
                                                                 std::string& error) {
    if (!d.is_object()) {
        error = "an animator controller is a JSON object";
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    for (const auto& p : d.value("parameters", nlohmann::json::array())) {
        const std::string type = p.value("type", std::string("bool"));
        if (type != "bool" && type != "trigger") {
            error = "parameter \"" + p.value("name", std::string()) + "\": type is bool or trigger";
            return nullptr;
        }
        c->parameters.push_back({p.value("name", std::string()),
                                 type == "bool" ? ParameterType::Bool : ParameterType::Trigger,
                                 p.value("default", false)});
    }
    for (const auto& s : d.value("states", nlohmann::json::array())) {
        State state{s.value("name", std::string()), nullptr,
                    s.value("length", 0.f),         s.value("speed", 1.f),
                    s.value("loop", false),         {}};
        if (s.contains("clip")) {
            state.clip = loadClip(s["clip"].get<std::string>(), error);
            if (!state.clip)
                return nullptr;
        }
        for (const auto& b : s.value("behaviours", nlohmann::json::array())) {
            auto behaviour = StateMachineBehaviour::fromJson(b, error);
            if (!behaviour) {
                error = "state \"" + state.name + "\": " + error;
                return nullptr;
            }
            state.behaviours.push_back(std::move(behaviour));
        }
        c->states.push_back(std::move(state));
    }
    if (c->states.empty()) {
        error = "an animator controller needs at least one state";
        return nullptr;
    }
    c->defaultState = d.value("defaultState", c->states.front().name);
    if (!c->state(c->defaultState)) {
        error = "default state \"" + c->defaultState + "\" is not one of the states";
        return nullptr;
    }
    for (const auto& t : d.value("transitions", nlohmann::json::array())) {
        Transition tr{t.value("from", std::string("any")),
                      t.value("to", std::string()),
                      {},
                      t.value("exitTime", false)};
        if (!c->state(tr.to) || (tr.from != "any" && !c->state(tr.from))) {
            error = "transition " + tr.from + " -> " + tr.to + " names a state that does not exist";
            return nullptr;
        }
        for (const auto& k : t.value("conditions", nlohmann::json::array())) {
            Condition cond{k.value("parameter", std::string()), k.value("value", true)};
            if (!c->parameter(cond.parameter)) {
                error = "transition " + tr.from + " -> " + tr.to + ": no parameter \"" +
                        cond.parameter + "\"";
                return nullptr;
            }
            tr.conditions.push_back(cond);
        }
        c->transitions.push_back(std::move(tr));
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::single(
    std::shared_ptr<AnimationClip> clip) {
    auto c = std::make_shared<AnimatorController>();
    const bool loop = clip && clip->loop;
    c->states.push_back({"Default", std::move(clip), 0.f, 1.f, loop, {}});
    c->defaultState = "Default";
    return c;
}

}  // namespace engine
