#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// A marker on whatever lies under a machine's tool — the ground, a pipe, the heap: where a load
// let go now would land — with a plumb line up to the tool, so the place and the height of a
// hook, grab or bucket can be judged on a small screen. The marker object lays itself there
// each frame; its `spot` (a flat disc) and `line` (a unit-long upright shape, stretched to the
// height) are its children, hidden while nothing lies below within reach.
class DropMarker : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> tool;
    engine::Ref<engine::SceneObject> spot;
    engine::Ref<engine::SceneObject> line;
    float reach = 80.f;  // metres looked down
    float lift = 0.04f;  // above the surface, so the disc never flickers into it
    // Read: metres from the tool down to what lies under it, while `overGround`.
    float height = 0.f;
    bool overGround = false;

    void start() override;
    void lateUpdate() override;

    static void describe(engine::ClassBuilder<DropMarker>& c);

  private:
    void show(bool shown);

    float lineThickness_ = 0.05f;
};

}  // namespace game
