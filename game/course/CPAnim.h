#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

// A marker that pulses in size, in real time so it keeps pulsing while play is frozen.
class CPAnim : public engine::Component {
  public:
    static constexpr float kPulseScale = 1.3f;
    static constexpr float kPulseSeconds = 2.f;

    void onEnable() override;
    void start() override;

    static void describe(engine::ClassBuilder<CPAnim>& c);

  private:
    void pulse();
};

}  // namespace game
