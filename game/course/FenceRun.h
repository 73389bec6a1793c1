#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

// One straight side of a fence along the object's z axis, centred on it: posts at even spacing
// and rails between them, drawn as a single mesh by the MeshRenderer on the same object (one draw
// for a whole side, whatever its length). A BoxCollider on the object is sized to the side, so
// the fence is as solid as it looks.
class FenceRun : public engine::Component {
  public:
    float length = 10.f;
    float postSpacing = 3.4f;  // at most; the posts share the length out evenly
    float height = 1.1f;
    int rails = 2;
    float postWidth = 0.18f;
    float railWidth = 0.12f;

    void awake() override;

    static void describe(engine::ClassBuilder<FenceRun>& c);

  private:
    void fitCollider() const;
};

}  // namespace game
