#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// A camera for working a machine's tool — a crane's hook or grab, an excavator's bucket: it keeps
// the tool, the ground under it and the nearest of its targets (what there is to pick up or put
// down) in the picture, seen from the machine's side of the work, and pulls back as they spread.
// Its views are data; the "View" button (key C, the VIEW pad) steps through them, e.g. from a
// high three-quarter view to a low side view that shows how high the load hangs.
class ToolCamera : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> tool;
    engine::Ref<engine::SceneObject> pivot;  // the machine's centre of work: mast, turret
    std::vector<engine::Ref<engine::SceneObject>> targets;
    // Each view: degrees turned from the line out of the pivot through the tool (+ to the
    // right), degrees looking down, and the nearest the camera comes, in metres.
    std::vector<glm::vec3> views{{35.f, 38.f, 12.f}, {90.f, 12.f, 12.f}};
    int view = 0;
    float margin = 2.5f;       // metres kept clear round what is framed
    float damping = 4.f;       // how quickly it settles, per second of real time
    float fieldOfView = 55.f;  // used for framing when the object has no Camera

    void onEnable() override;
    void lateUpdate() override;

    void NextView();
    // The target framed with the tool now, if any.
    engine::SceneObject* framedTarget() const;

    static void describe(engine::ClassBuilder<ToolCamera>& c);

  private:
    void aim(float blend);
    glm::vec3 heading() const;
    bool viewPressed();

    glm::vec3 position_{0.f};
    glm::vec3 look_{0.f};
    bool viewHeld_ = false;
    bool placed_ = false;
};

}  // namespace game
