#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

// A closing camera shot: once active it waits, then ends the level as won or lost.
class GameEndCamera : public engine::Component {
  public:
    bool levelComplete = false;
    bool levelFail = false;  // only when levelComplete is not set
    float wait = 2.f;

    void start() override;
    void LevelComplete();
    void LevelFail();

    static void describe(engine::ClassBuilder<GameEndCamera>& c);
};

}  // namespace game
