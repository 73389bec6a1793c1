#pragma once

#include <vector>

#include "engine/component/Component.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// On the excavator's bucket: the scoop cutter digs only while the bucket is inside a dig area
// (a volume tagged "DigArea"), so a bucket that strikes the ground anywhere else leaves it alone.
class AreaDetector : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> scoopCutter;
    std::vector<engine::Ref<engine::BoxCollider>> colliders;  // for the designer's eye only

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::ClassBuilder<AreaDetector>& c);

  private:
    void switchCutter();

    // Dig areas the bucket is in; one may touch the next, and leaving the first is not leaving.
    std::vector<engine::Ref<engine::Collider>> inside_;
};

}  // namespace game
