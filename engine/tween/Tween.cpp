/*
 * Moves one transform property from a captured start value to a target. Play() captures the start,
 * rewinds the tween's clock and writes the start value; update() then advances that clock each
 * frame, turns it into a phase, eases it and writes the result through apply(). The free functions
 * at the end manage the tweens on an object, stopping old ones before they are destroyed.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

float Tween::ease(int type, float t) {
    switch (type) {
        case EaseInOutSine:
            // Half a cosine wave turned upside down: t = 0 gives 0, 0.5 gives 0.5 and 1 gives 1,
            // with no speed at either end.
            return 0.5f - 0.5f * std::cos(glm::pi<float>() * t);
        case EaseInQuad:
            return t * t;
        case EaseOutQuad:
            return 1.f - (1.f - t) * (1.f - t);
        default:
            return t;
    }
}

glm::vec3 Tween::current() const {
    switch (property) {
        case Position:
            return transform().localPosition();
        case Rotation:
            return transform().localEulerAngles();
        default:
            return transform().localScale();
    }
}

void Tween::apply(const glm::vec3& value) {
    switch (property) {
        case Position:
            transform().setLocalPosition(value);
            break;
        case Rotation:
            transform().setLocalEulerAngles(value);
            break;
        default:
            transform().setLocalScale(value);
            break;
    }
}

void Tween::onEnable() {
    if (playOnEnable)
        Play();
}

void Tween::Play() {
    // The start is captured once per property, so replaying a half-finished tween begins at the
    // original value, not where it stopped. Changing the property forces a new capture.
    if (!captured_ || capturedProperty_ != property) {
        from_ = current();
        captured_ = true;
        capturedProperty_ = property;
    }
    // Negative time is delay still to run: a delay of 0.5 starts at -0.5, and update() writes
    // nothing until the clock reaches zero.
    elapsed_ = -delay;
    playing_ = true;
    apply(from_);
}

void Tween::Stop() {
    playing_ = false;
}

void Tween::update() {
    // Removed this frame: it stops at once, not at the end of the frame.
    if (!playing_ || !alive())
        return;
    const Time& clock = Engine::current().time();
    elapsed_ += ignoreTimeScale ? clock.unscaledDeltaTime() : clock.deltaTime();
    if (elapsed_ < 0.f)
        return;
    // The floor keeps a time of zero from dividing by zero.
    const float span = std::max(time, 1e-4f);
    float phase = elapsed_ / span;
    // Writes the exact target, so a long frame can't overshoot it. The looping types never get
    // here and run until stopped.
    if (loopType == None && phase >= 1.f) {
        apply(to);
        playing_ = false;
        return;
    }
    if (loopType == Loop) {
        phase = std::fmod(phase, 1.f);
    } else if (loopType == PingPong) {
        // The phase runs from 0 to 2 and its second half is mirrored: 1.25 becomes 0.75, on the
        // way back.
        phase = std::fmod(phase, 2.f);
        if (phase > 1.f)
            phase = 2.f - phase;
    }
    const float t = ease(easeType, phase);
    apply(from_ + (to - from_) * t);
}

void Tween::describe(ClassBuilder<Tween>& c) {
    c.doc("Eases scale, local position or local rotation to a target over a time.");
    c.field("property", &Tween::property, "0 scale, 1 local position, 2 local rotation (degrees)");
    c.field("to", &Tween::to, "Target value");
    c.field("time", &Tween::time, "Seconds from start to target");
    c.field("delay", &Tween::delay, "Seconds before it starts");
    c.field("easeType", &Tween::easeType, "0 linear, 1 ease in-out sine, 2 ease in, 3 ease out");
    c.field("loopType", &Tween::loopType, "0 once, 1 loop, 2 ping-pong");
    c.field("ignoreTimeScale", &Tween::ignoreTimeScale, "Run in real time (keeps going frozen)");
    c.field("playOnEnable", &Tween::playOnEnable, "Start each time it is enabled");
    c.method("Play", &Tween::Play);
    c.method("Stop", &Tween::Stop);
}

void stopTweens(SceneObject& object) {
    for (Tween* t : object.getComponents<Tween>()) {
        t->Stop();
        scenes().destroy(*t);
    }
}

Tween* tweenScale(SceneObject& object, const glm::vec3& to, float seconds,
                  const TweenOptions& options) {
    for (Tween* t : object.getComponents<Tween>()) {
        // Position and rotation tweens on the same object keep running.
        if (t->property != Tween::Scale)
            continue;
        t->Stop();
        scenes().destroy(*t);
    }
    auto* tween = object.addComponent<Tween>();
    tween->playOnEnable = false;
    tween->property = Tween::Scale;
    tween->to = to;
    tween->time = seconds;
    tween->easeType = options.easeType;
    tween->loopType = options.loopType;
    tween->ignoreTimeScale = options.ignoreTimeScale;
    // Play() comes after the fields are set because it reads property to choose what to capture;
    // the start is the scale the replaced tween left behind.
    tween->Play();
    return tween;
}

}  // namespace engine
