#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

// The player's ears. While no enabled listener is active in the loaded scenes the whole game is
// silent, yet every source plays on, so switching a listener back on brings each sound back
// where it has got to.
class AudioListener : public Component {
  public:
    void awake() override;
    static void describe(ClassBuilder<AudioListener>& c);
};

}  // namespace engine
