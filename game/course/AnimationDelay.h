#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

// Puts copies of one looping animation out of step by starting this one further in.
class AnimationDelay : public engine::Component {
  public:
    float delay = 30.f;  // seconds into the default clip

    void start() override;

    static void describe(engine::ClassBuilder<AnimationDelay>& c);
};

}  // namespace game
