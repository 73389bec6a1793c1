#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

// Plays an animator controller on its object: named bool, trigger and float parameters switch
// states, each state plays its clip and lasts its length; a transition may blend the new clip in
// from the pose the last one left. Enabling the animator starts it over in the
// default state, so the length of a fade is known the moment its overlay is switched on. Runs in
// scaled time, like everything else in play.
//
// Root motion: with `applyRootMotion` the position curve of the object itself moves the object by
// how far it travels, in the object's own frame (a walk cycle carries the walker forward, lap
// after lap); without it that curve places the object, as every other curve does. Behaviours on
// a state (RootMotionOff) switch it as the state is entered and left.
class Animator : public Component {
  public:
    std::shared_ptr<AnimatorController> controller;
    std::shared_ptr<AnimationClip> clip;  // a one-state animator without a controller
    float speed = 1.f;
    // Runs on while play is frozen (a pulsing marker on a paused screen).
    bool unscaledTime = false;
    bool applyRootMotion = false;

    void awake() override;
    void onEnable() override;
    void update() override;
    // Advances by dt seconds: events, transitions and the pose.
    void step(float dt);

    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;

    // Seconds that the current state lasts; the layer is always 0 (one layer).
    float currentStateLength(int layer = 0);
    const std::string& currentStateName();
    float currentStateTime() const { return time_; }

    static void describe(ClassBuilder<Animator>& c);

  private:
    void restart();
    bool stale() const;
    void enter(const AnimatorController::State& state, float blendSeconds = 0.f);
    void leave();
    float stateSpeed() const;
    void pose(const AnimationClip& clip, float t);
    bool conditionsHold(const AnimatorController::Transition& t) const;
    void consumeTriggers(const AnimatorController::Transition& t);
    void takeTransition();
    const AnimatorController& active() const;

    void SetTrigger(std::string name) { setTrigger(name); }
    void ResetTrigger(std::string name) { resetTrigger(name); }

    std::shared_ptr<AnimatorController> playing_;  // the controller, or one made from `clip`
    const AnimatorController::State* state_ = nullptr;
    float time_ = 0.f;
    std::map<std::string, float, std::less<>> values_;
    AnimationClip::Pose blendFrom_;  // the pose a blending transition started from
    float blendSeconds_ = 0.f;
    float blendTime_ = 0.f;
};

}  // namespace engine
