#pragma once

#include <glm/glm.hpp>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

class SceneObject;

// Eases one property of its object (scale, local position or local rotation) to a target over a
// time, once, in a loop or back and forth. Scenes place it on objects as a component; code
// starts one with tweenScale(). Removing the component stops it where it is. With
// `ignoreTimeScale` it runs in real time, so a pulsing marker keeps pulsing while play is frozen.
class Tween : public Component {
  public:
    enum Property { Scale = 0, Position = 1, Rotation = 2 };
    enum Ease { Linear = 0, EaseInOutSine = 1, EaseInQuad = 2, EaseOutQuad = 3 };
    enum LoopType { None = 0, Loop = 1, PingPong = 2 };

    int property = Scale;
    glm::vec3 to{1.f};
    float time = 1.f;   // seconds from start to target
    float delay = 0.f;  // seconds before it starts
    int easeType = Linear;
    int loopType = None;
    bool ignoreTimeScale = false;
    bool playOnEnable = true;

    // From the value the property had when this tween first played it.
    void Play();
    void Stop();
    bool playing() const { return playing_; }

    void onEnable() override;
    void update() override;

    static float ease(int type, float t);
    static void describe(ClassBuilder<Tween>& c);

  private:
    glm::vec3 current() const;
    void apply(const glm::vec3& value);

    glm::vec3 from_{0.f};
    bool captured_ = false;
    int capturedProperty_ = Scale;
    bool playing_ = false;
    float elapsed_ = 0.f;
};

struct TweenOptions {
    int easeType = Tween::Linear;
    int loopType = Tween::None;
    bool ignoreTimeScale = false;
};

// Scales an object to a target over seconds, replacing any scale tween already running on it.
// Returns the tween, which the caller may destroy to stop it.
Tween* tweenScale(SceneObject& object, const glm::vec3& to, float seconds,
                  const TweenOptions& options = {});
// Stops and removes every tween on the object.
void stopTweens(SceneObject& object);

}  // namespace engine
