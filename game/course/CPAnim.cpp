/*
 * Starts a looping scale tween that runs back and forth at an even rate; the enable and start
 * hooks share pulse(), so its settings stay in one place.
 */
#include "game/course/CPAnim.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

namespace game {

void CPAnim::describe(engine::ClassBuilder<CPAnim>& c) {
    c.doc("Pulsing marker.");
}

void CPAnim::onEnable() {
    pulse();
}

void CPAnim::start() {
    pulse();
}

void CPAnim::pulse() {
    engine::TweenOptions options;
    options.easeType = engine::Tween::Linear;
    options.loopType = engine::Tween::PingPong;
    options.ignoreTimeScale = true;
    engine::tweenScale(object(), glm::vec3(kPulseScale), kPulseSeconds, options);
}

}  // namespace game
