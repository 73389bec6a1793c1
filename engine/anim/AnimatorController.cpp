/*
 * Turns the JSON form of an animator into parameters, states and transitions, and answers what is
 * asked while it plays: how long a state lasts and whether a condition holds. fromJson() reads
 * parameters first, then states, the default state and transitions, because each part is checked
 * against names read before it. A problem found by these checks ends the load with null and a
 * message in `error`. A controller that loads therefore has at least one state, and its default
 * state and transition targets can be found by name.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

// A stated length wins over the clip's, and with neither the result is 0. A length of 1.2 at speed
// 0.4 gives 3 seconds; a speed of zero or less leaves the length undivided.
float AnimatorController::State::lengthInSeconds() const {
    const float base = length > 0 ? length : (clip ? clip->length : 0.f);
    return speed > 0 ? base / speed : base;
}

// Float tests are strict: a parameter equal to the threshold passes neither. Equals counts
// anything but 0 as true, so a set trigger (1) passes with the default `value`.
bool AnimatorController::Condition::holds(float v) const {
    switch (test) {
        case Test::Greater:
            return v > threshold;
        case Test::Less:
            return v < threshold;
        case Test::Equals:
            break;
    }
    return (v != 0.f) == value;
}

// Gives the first match, or null. The pointer leads into `states`, so it dangles once that vector
// reallocates or the controller is destroyed.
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
        const std::string name = p.value("name", std::string());
        if (type == "float") {
            c->parameters.push_back({name, ParameterType::Float, p.value("default", 0.f)});
        } else if (type == "bool" || type == "trigger") {
            c->parameters.push_back({name,
                                     type == "bool" ? ParameterType::Bool : ParameterType::Trigger,
                                     p.value("default", false) ? 1.f : 0.f});
        } else {
            error = "parameter \"" + name + "\": type is bool, trigger or float";
            return nullptr;
        }
    }
    for (const auto& s : d.value("states", nlohmann::json::array())) {
        State state{s.value("name", std::string()),
                    nullptr,
                    s.value("length", 0.f),
                    s.value("speed", 1.f),
                    s.value("loop", false),
                    s.value("speedParameter", std::string()),
                    {}};
        // The parameters are complete by now, so a misspelt name is caught here instead of reading
        // as 0 in play and stopping the clip.
        if (!state.speedParameter.empty() && !c->parameter(state.speedParameter)) {
            error = "state \"" + state.name + "\": no parameter \"" + state.speedParameter + "\"";
            return nullptr;
        }
        if (s.contains("clip")) {
            state.clip = loadClip(s["clip"].get<std::string>(), error);
            // One clip that does not load fails the whole controller; `error` is left as the
            // loader wrote it.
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
    // front() relies on the check for an empty list above. Leaving out "defaultState" picks the
    // first state listed.
    c->defaultState = d.value("defaultState", c->states.front().name);
    if (!c->state(c->defaultState)) {
        error = "default state \"" + c->defaultState + "\" is not one of the states";
        return nullptr;
    }
    for (const auto& t : d.value("transitions", nlohmann::json::array())) {
        Transition tr{t.value("from", std::string("any")),
                      t.value("to", std::string()),
                      {},
                      t.value("exitTime", false),
                      t.value("duration", 0.f)};
        // A missing "from" counts as "any", while "to" has no such default and must name a state.
        if (!c->state(tr.to) || (tr.from != "any" && !c->state(tr.from))) {
            error = "transition " + tr.from + " -> " + tr.to + " names a state that does not exist";
            return nullptr;
        }
        for (const auto& k : t.value("conditions", nlohmann::json::array())) {
            Condition cond{k.value("parameter", std::string()), k.value("value", true)};
            const Parameter* p = c->parameter(cond.parameter);
            if (!p) {
                error = "transition " + tr.from + " -> " + tr.to + ": no parameter \"" +
                        cond.parameter + "\"";
                return nullptr;
            }
            // With both keys present "greater" is used and "less" is ignored. With neither, the
            // test stays Equals.
            if (k.contains("greater") || k.contains("less")) {
                cond.test =
                    k.contains("greater") ? Condition::Test::Greater : Condition::Test::Less;
                cond.threshold = k.value(k.contains("greater") ? "greater" : "less", 0.f);
            }
            // A float needs a threshold test, and the other types must not have one. A float given
            // only "value" compares true with false and is refused; so is a bool given "greater".
            if ((p->type == ParameterType::Float) != (cond.test != Condition::Test::Equals)) {
                error = "transition " + tr.from + " -> " + tr.to + ": \"" + cond.parameter +
                        "\" is compared with " +
                        (p->type == ParameterType::Float ? "\"greater\" or \"less\"" : "\"value\"");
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
    // Read before the next line moves the clip away, after which `clip` is null.
    const bool loop = clip && clip->loop;
    // Length 0 falls back to the clip's own length. A null clip is accepted and gives a state
    // without a clip that lasts 0 seconds.
    c->states.push_back({"Default", std::move(clip), 0.f, 1.f, loop, {}, {}});
    c->defaultState = "Default";
    return c;
}

}  // namespace engine
