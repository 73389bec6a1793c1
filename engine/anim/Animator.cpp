#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void Animator::awake() {
    restart();
}

const AnimatorController& Animator::active() const {
    return *playing_;
}

// Switching the animator on starts it over: default state, parameters at their defaults.
void Animator::onEnable() {
    restart();
}

void Animator::restart() {
    leave();  // before the controller it belongs to may go
    playing_ = controller ? controller : AnimatorController::single(clip);
    values_.clear();
    for (const auto& p : playing_->parameters)
        values_[p.name] = p.initial;
    if (const auto* s = playing_->state(playing_->defaultState))
        enter(*s);
}

void Animator::leave() {
    const AnimatorController::State* left = state_;
    state_ = nullptr;
    if (!left)
        return;
    for (const auto& b : left->behaviours)
        b->onStateExit(*this);
}

// A controller or clip set from code after the animator woke takes over at the next use.
bool Animator::stale() const {
    if (!playing_)
        return true;
    if (controller)
        return playing_ != controller;
    return playing_->states.front().clip != clip;
}

void Animator::enter(const AnimatorController::State& state) {
    leave();
    state_ = &state;
    time_ = 0.f;
    for (const auto& b : state.behaviours)
        b->onStateEnter(*this);
    if (state.clip) {
        state.clip->fireEvents(object(), -1.f, 0.f);
        state.clip->sample(object(), 0.f, !applyRootMotion);
    }
}

void Animator::update() {
    step(unscaledTime ? gameTime().unscaledDeltaTime() : gameTime().deltaTime());
}

void Animator::step(float dt) {
    if (!state_)
        return;
    takeTransition();
    const float before = time_;
    time_ += dt * speed * state_->speed;
    if (const auto& c = state_->clip)
        pose(*c, before, time_, state_->loop && c->length > 0);
    takeTransition();
}

void Animator::pose(const AnimationClip& c, float before, float now, bool looping) {
    const float length = c.length;
    if (looping) {
        // Events of a looping clip fire on every lap.
        float from = std::fmod(before, length), to = from + (now - before);
        c.fireEvents(object(), from, std::min(to, length));
        if (to > length)
            c.fireEvents(object(), -1.f, to - length);
    } else {
        c.fireEvents(object(), before, now);
    }
    if (applyRootMotion)
        transform().translate(c.rootMotion(before, now, looping), Space::Self);
    c.sample(object(), looping ? std::fmod(now, length) : std::min(now, length), !applyRootMotion);
}

bool Animator::conditionsHold(const AnimatorController::Transition& t) const {
    for (const auto& c : t.conditions) {
        auto it = values_.find(c.parameter);
        const bool v = it != values_.end() && it->second;
        if (v != c.value)
            return false;
    }
    if (t.exitTime)
        return time_ >= state_->lengthInSeconds();
    return true;
}

void Animator::consumeTriggers(const AnimatorController::Transition& t) {
    for (const auto& c : t.conditions) {
        const auto* p = active().parameter(c.parameter);
        if (p && p->type == AnimatorController::ParameterType::Trigger)
            values_[c.parameter] = false;
    }
}

void Animator::takeTransition() {
    for (const auto& t : active().transitions) {
        if (t.from != "any" && t.from != state_->name)
            continue;
        if (t.from == "any" && t.to == state_->name)
            continue;
        if (!conditionsHold(t))
            continue;
        consumeTriggers(t);
        if (const auto* next = active().state(t.to))
            enter(*next);
        return;
    }
}

void Animator::setBool(const std::string& name, bool value) {
    values_[name] = value;
}

bool Animator::getBool(const std::string& name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second;
}

void Animator::setTrigger(const std::string& name) {
    values_[name] = true;
}
void Animator::resetTrigger(const std::string& name) {
    values_[name] = false;
}

float Animator::currentStateLength(int /*layer*/) {
    if (stale())
        restart();
    return state_ ? state_->lengthInSeconds() : 0.f;
}

const std::string& Animator::currentStateName() {
    static const std::string none;
    if (stale())
        restart();
    return state_ ? state_->name : none;
}

void Animator::describe(ClassBuilder<Animator>& c) {
    c.doc("Plays an animator controller: states with clips, switched by parameters.");
    c.field("controller", &Animator::controller,
            "Controller under animations/ (states, transitions)");
    c.field("clip", &Animator::clip, "Clip to play when there is no controller");
    c.field("speed", &Animator::speed, "Playback speed");
    c.field("unscaledTime", &Animator::unscaledTime, "Keep playing while the game is frozen");
    c.field("applyRootMotion", &Animator::applyRootMotion,
            "The clip's own position curve moves the object instead of placing it");
    c.method("SetTrigger", &Animator::SetTrigger, "Sets a trigger parameter");
    c.method("ResetTrigger", &Animator::ResetTrigger, "Clears a trigger parameter");
}

}  // namespace engine
