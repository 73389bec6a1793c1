#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

// Loose ground a bucket digs into, such as the spoil mound the rocks of level 1 lie on: a
// machine's arm may reach `depth` metres into this object's colliders before they stop it, so the
// bucket slides under what rests on them at any angle.
class Diggable : public engine::Component {
  public:
    float depth = 0.6f;

    static void describe(engine::ClassBuilder<Diggable>& c);
};

}  // namespace game
