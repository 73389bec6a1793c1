#pragma once

#include <memory>
#include <string>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Material.h"

namespace game {

// The road painter's paint volume. Every road patch it meets (the children of one road, tagged
// "Road") takes the finished road's material once: its volume goes off, its highlight stops.
// With `_completeLevel`, painting the last patch switches the objects of the EnableDisableObjects
// beside it (the closing shot) and completes the level three seconds later.
class RoadPaint : public engine::Component {
  public:
    std::shared_ptr<engine::Material> _roadMaterial;
    std::string objectTag = "Road";
    bool _completeLevel = false;
    int totalPatches = 0;  // the road's patches, counted at the first one
    int count = 0;

    static constexpr float kClosingShotSeconds = 3.f;

    void onTriggerEnter(engine::Collider& other) override;
    void LevelComplete();

    static void describe(engine::ClassBuilder<RoadPaint>& c);

  private:
    void paint(engine::SceneObject& patch);
    void roadFinished();
};

}  // namespace game
