/*
 * Runs a state machine over an object: named parameters pick the state, and the state's clip
 * writes the pose. restart() chooses the controller to play, resets the parameters and enters the
 * default state; after that step() tries a transition, moves time on, applies root motion, fires
 * events, poses the object and tries a transition again. state_ points into the states of
 * playing_, so that list must stay alive and unchanged while a state is current. enter() goes
 * through leave(), so the old state's behaviours hear of the exit before the new state's hear of
 * the entry.
 */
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
    // Values set before a restart are lost, so code that enables the animator sets its parameters
    // afterwards.
    values_.clear();
    for (const auto& p : playing_->parameters)
        values_[p.name] = p.initial;
    if (const auto* s = playing_->state(playing_->defaultState))
        enter(*s);
}

void Animator::leave() {
    const AnimatorController::State* left = state_;
    // Cleared before the exit calls, so a nested leave() cannot run them a second time.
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
    // A controller made by single() has one state, so its clip tells whether `clip` was replaced
    // since.
    return playing_->states.front().clip != clip;
}

void Animator::enter(const AnimatorController::State& state, float blendSeconds) {
    leave();
    state_ = &state;
    // Behaviours run before the first pose, so one that changes applyRootMotion already decides
    // how that pose treats the root.
    for (const auto& b : state.behaviours)
        b->onStateEnter(*this);
    time_ = 0.f;
    blendSeconds_ = state.clip ? blendSeconds : 0.f;
    blendTime_ = 0.f;
    blendFrom_.clear();
    if (!state.clip)
        return;
    // Has to be read before pose() below writes to the same objects.
    if (blendSeconds_ > 0.f)
        blendFrom_ = state.clip->capture(object());
    // The range excludes its lower end, so it starts below zero to take in events at time 0.
    state.clip->fireEvents(object(), -1.f, 0.f);
    pose(*state.clip, 0.f);
}

void Animator::pose(const AnimationClip& clip, float t) {
    // Weight 1 is the clip alone. With 0.05 of a 0.2 second blend gone the weight is 0.25; a
    // duration of 0 never reaches the division.
    const bool blending = blendSeconds_ > 0.f && blendTime_ < blendSeconds_;
    clip.sample(object(), t, blendFrom_, blending ? blendTime_ / blendSeconds_ : 1.f,
                !applyRootMotion);
}

// Needs a current state. With speed 1, a state speed of 0.4 and a parameter of 2, time runs at
// 0.8; a parameter of 0 holds the clip still.
float Animator::stateSpeed() const {
    const float base = speed * state_->speed;
    if (state_->speedParameter.empty())
        return base;
    return base * getFloat(state_->speedParameter);
}

void Animator::update() {
    step(unscaledTime ? gameTime().unscaledDeltaTime() : gameTime().deltaTime());
}

void Animator::step(float dt) {
    if (!state_)
        return;
    // Parameters changed since the last step act before time moves; the second try at the end sees
    // the new time and whatever the events set.
    takeTransition();
    const float before = time_;
    time_ += dt * stateSpeed();
    // Blending counts plain dt, so the state's speed does not stretch or shorten it.
    blendTime_ += dt;
    if (const auto& c = state_->clip) {
        const float length = c->length;
        if (applyRootMotion)
            transform().translate(c->rootMotion(before, time_, state_->loop && length > 0),
                                  Space::Self);
        if (state_->loop && length > 0) {
            // Events of a looping clip fire on every lap.
            float from = std::fmod(before, length), to = from + (time_ - before);
            // With length 1 and a step from 2.9 to 3.1, `from` is 0.9 and `to` is 1.1: events in
            // (0.9, 1] fire, then those from the start of the lap up to 0.1.
            c->fireEvents(object(), from, std::min(to, length));
            if (to > length)
                c->fireEvents(object(), -1.f, to - length);
            pose(*c, std::fmod(time_, length));
        } else {
            c->fireEvents(object(), before, time_);
            // time_ runs on past the end while the last pose is held.
            pose(*c, std::min(time_, length));
        }
    }
    takeTransition();
}

bool Animator::conditionsHold(const AnimatorController::Transition& t) const {
    for (const auto& c : t.conditions) {
        if (!c.holds(getFloat(c.parameter)))
            return false;
    }
    // exitTime comes on top of the conditions; a transition with neither is taken at once.
    if (t.exitTime)
        return time_ >= state_->lengthInSeconds();
    return true;
}

void Animator::consumeTriggers(const AnimatorController::Transition& t) {
    // Bools and floats keep their values, and so do triggers that this transition does not list.
    for (const auto& c : t.conditions) {
        const auto* p = active().parameter(c.parameter);
        if (p && p->type == AnimatorController::ParameterType::Trigger)
            values_[c.parameter] = 0.f;
    }
}

void Animator::takeTransition() {
    // List order is priority: the first transition that holds is taken and the rest are not looked
    // at in this call.
    for (const auto& t : active().transitions) {
        if (t.from != "any" && t.from != state_->name)
            continue;
        // Otherwise an "any" transition whose condition stays true would keep restarting its own
        // state.
        if (t.from == "any" && t.to == state_->name)
            continue;
        if (!conditionsHold(t))
            continue;
        // Used up before enter(), so a trigger that a behaviour sets during the change survives.
        consumeTriggers(t);
        if (const auto* next = active().state(t.to))
            enter(*next, t.duration);
        return;
    }
}

// Parameters of every type are stored as floats, and a name the controller does not declare is
// stored as well.
void Animator::setBool(const std::string& name, bool value) {
    values_[name] = value ? 1.f : 0.f;
}

bool Animator::getBool(const std::string& name) const {
    return getFloat(name) != 0.f;
}

void Animator::setTrigger(const std::string& name) {
    values_[name] = 1.f;
}
void Animator::resetTrigger(const std::string& name) {
    values_[name] = 0.f;
}

void Animator::setFloat(const std::string& name, float value) {
    values_[name] = value;
}

// A name without a value reads as 0, which getBool() reports as false.
float Animator::getFloat(const std::string& name) const {
    auto it = values_.find(name);
    return it != values_.end() ? it->second : 0.f;
}

float Animator::currentStateLength(int /*layer*/) {
    // A restart here fires events at time 0 and poses the object, although the caller only asked a
    // question.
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
